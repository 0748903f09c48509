// A file's version information: its fixed version numbers and its version
// strings, read from the file's version block (platform/version.h) without
// loading the file.
//
// `Open` reads the block (status ESP_NO_VERSION_INFO with the file name when
// the file has none; `Open(module)` gives ESP_MODULE_FILE_NAME when the
// module's file name cannot be had). `GetFileVersionString` and `GetString`
// never fail: without a block they give the "Z" form of the modification
// time and the empty text.
#pragma once

#include <cstdint>
#include <memory>

#include "kernel/esp.h"
#include "kernel/string.h"
#include "platform/resmodule.h"
#include "platform/versionblock.h"

class TVersionInfo : public virtual ESP {
public:
    TVersionInfo() = default;
    ~TVersionInfo() override { Close(); }
    TVersionInfo(const TVersionInfo&) = delete;
    TVersionInfo& operator=(const TVersionInfo&) = delete;

    // Reads the version block of `file`. An object is closed before it is
    // opened again: a block read before is not released here.
    int Open(const char* file);
    // Reads the version block of the module's file.
    int Open(HINSTANCE module);
    // Frees the block and empties the file name.
    void Close();

    // The fixed version information inside the block, or null.
    const VS_FIXEDFILEINFO* GetFixedVersionInfo() const;
    // "4.01.2.0" for the file version 4.1.2.0 (lower-case hexadecimal parts,
    // the second with at least two digits); without fixed information "Z"
    // and the file's modification time as eight hexadecimal digits.
    String GetFileVersionString() const;
    // The version string `key` (blanks in it removed, so "Company Name" asks
    // for CompanyName) of the first translation, or of 040904E4 without a
    // translation table; the empty text when there is none.
    const char* GetString(const char* key);

private:
    String fileName;
    std::uint32_t handle = 0;
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> data;
    const std::uint16_t* translation = nullptr;
    unsigned translationLength = 0;
};
