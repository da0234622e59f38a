/*
 * Fills one static record from macros on the first call and returns that same object afterwards.
 */
#include "quorvane_version.h"
#include "resources/embedded.h"

const VersionRecord& versionRecord() {
    static const VersionRecord record = {
        QUORVANE_VERSION, QUORVANE_VERSION, QUORVANE_PRODUCT_NAME, QUORVANE_COMPANY_NAME, QUORVANE_DESCRIPTION,
    };
    return record;
}
