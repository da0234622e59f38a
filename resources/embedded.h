// Data built into the library: the 27 editor images (resource type "PNG", ids 1..27),
// the text face the editor draws with, and the version record.
#pragma once

#include <cstddef>

struct EmbeddedData {
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
};

// The PNG file with this resource id; empty for ids outside 1..27 or a type other than "PNG".
EmbeddedData findEmbeddedResource(int id, const char* type = "PNG");

// The sans face (Liberation Sans Regular, TrueType) the editor's text is drawn with.
EmbeddedData embeddedSansFace();

// The version record: file and product version.
struct VersionRecord {
    const char* fileVersion;     // "1.5.7.0"
    const char* productVersion;  // "1.5.7.0"
    const char* productName;     // "Quorvane"
    const char* companyName;     // "Brisemont Productions"
    const char* description;
};
const VersionRecord& versionRecord();
