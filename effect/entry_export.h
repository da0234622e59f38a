// How the entry points are exported: by symbol visibility in the ELF library (with
// exports.map), by the module definition file exports.def in the Windows DLL.
#pragma once

#ifdef _WIN32
#define QV_ENTRY_EXPORT
#else
#define QV_ENTRY_EXPORT __attribute__((visibility("default")))
#endif
