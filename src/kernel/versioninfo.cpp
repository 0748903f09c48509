/*
 * Loads a file's version block into memory and answers lookups from that copy. Opening by module
 * only finds the file name and then goes on as opening by name. The translation pointer, the fixed
 * information and the strings found all point into the loaded block, so they are valid only until
 * Close frees it.
 */
#include "kernel/versioninfo.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/pathname.h"
#include "platform/version.h"

int TVersionInfo::Open(const char* file)
{
    // The name is stored before the first call that can fail, because GetFileVersionString takes
    // the modification time from it when there is no block.
    fileName = file ? file : "";
    size = platform::GetFileVersionInfoSize(fileName, &handle);
    if (size == 0)
        return Fail(ESP_NO_VERSION_INFO, fileName);
    data = std::make_unique<std::uint8_t[]>(size);
    if (!platform::GetFileVersionInfo(fileName, handle, size, data.get()))
        return Fail(ESP_NO_VERSION_INFO, fileName);
    void* value = nullptr;
    unsigned length = 0;
    // One translation is two 16-bit words, hence the 4 bytes. A block without this table still
    // opens, and GetString then uses its default table name.
    if (platform::VerQueryValue(data.get(), "\\VarFileInfo\\Translation", &value, &length) && length >= 4) {
        translation = static_cast<const std::uint16_t*>(value);
        translationLength = length;
    } else {
        translation = nullptr;
        translationLength = 0;
    }
    return 1;
}

int TVersionInfo::Open(HINSTANCE module)
{
    // The design read the name into 256 characters; POSIX paths may be longer.
    char file[SCE_MAX_PATH + 1];
    if (platform::GetModuleFileName(module, file, sizeof file) == 0)
        return Fail(ESP_MODULE_FILE_NAME);
    return Open(file);
}

void TVersionInfo::Close()
{
    data.reset();
    size = 0;
    handle = 0;
    translation = nullptr;
    translationLength = 0;
    fileName = "";
}

const VS_FIXEDFILEINFO* TVersionInfo::GetFixedVersionInfo() const
{
    if (data == nullptr || size < 4)
        return nullptr;
    // The block starts with two little-endian 16-bit words, its length and its value's length. As
    // VS_FIXEDFILEINFO takes 52 bytes, the search from offset 12 needs a length of at least 64 to
    // run once.
    std::uint32_t length = data[0] | data[1] << 8;
    std::uint32_t valueLength = data[2] | data[3] << 8;
    if (length < 13 || valueLength == 0)
        return nullptr;
    // The whole structure must lie in the block, not only its signature.
    for (std::uint32_t offset = 12; offset + sizeof(VS_FIXEDFILEINFO) <= length; offset += 4) {
        std::uint32_t word = data[offset] | data[offset + 1] << 8 | data[offset + 2] << 16 |
                             static_cast<std::uint32_t>(data[offset + 3]) << 24;
        if (word == VS_FFI_SIGNATURE)
            return reinterpret_cast<const VS_FIXEDFILEINFO*>(data.get() + offset);
    }
    return nullptr;
}

String TVersionInfo::GetFileVersionString() const
{
    char text[64];
    if (const VS_FIXEDFILEINFO* fixed = GetFixedVersionInfo()) {
        // The parts are printed in hexadecimal: 0x0004000A and 0x00020000 give "4.0a.2.0".
        std::snprintf(text, sizeof text, "%x.%02x.%x.%x", fixed->dwFileVersionMS >> 16, fixed->dwFileVersionMS & 0xFFFF,
            fixed->dwFileVersionLS >> 16, fixed->dwFileVersionLS & 0xFFFF);
    } else {
        TPathname path(fileName);
        std::snprintf(text, sizeof text, "Z%08x", static_cast<unsigned>(path.ModTime()));
    }
    return String(text);
}

const char* TVersionInfo::GetString(const char* key)
{
    if (data == nullptr || key == nullptr)
        return "";
    std::string name;
    for (const char* p = key; *p; ++p)
        if (*p != ' ' && *p != '\t')
            name += *p;
    char table[16] = "040904E4";
    // The words 0x0409 and 0x04B0 give the table name "040904B0".
    if (translation != nullptr)
        std::snprintf(table, sizeof table, "%04X%04X", translation[0], translation[1]);
    // "\StringFileInfo\<table>\<name>", each inserted once as it is.
    std::string query = std::string("\\StringFileInfo\\") + table + "\\" + name;
    void* value = nullptr;
    unsigned length = 0;
    // A value with no null byte within its length counts as missing, since the caller gets a plain
    // C string without a length.
    if (!platform::VerQueryValue(data.get(), query.c_str(), &value, &length) || length == 0 ||
        std::memchr(value, '\0', length) == nullptr)
        return "";
    return static_cast<const char*>(value);
}
