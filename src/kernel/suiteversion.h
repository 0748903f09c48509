// The suite's version and the texts that every file of the suite carries in
// its version block, kept here once: the build writes each library's and
// program's block from them (cmake/ZrvnModules.cmake), and the resource
// libraries identify themselves with the same texts.
//
// `ZRVN_SUITE_VERSION_BLOCK` places the block of one file: file and product
// version 4.1.2.0, U.S. English in UTF-8, the strings CompanyName,
// FileDescription, FileVersion, InternalName, LegalCopyright,
// OriginalFilename, ProductName and ProductVersion. Header-only, so that a
// library that links nothing of the suite carries one too.
#pragma once

#include <cstdint>
#include <iterator>

#include "platform/versionblock.h"

inline constexpr std::uint16_t kSuiteVersion[4] = {4, 1, 2, 0};
// The version as the version strings and the identification records say it.
inline constexpr const char* kSuiteVersionText = "V4.01.02";
inline constexpr const char* kSuiteProductName = "Zorvane";
inline constexpr const char* kSuiteCompany = "The Zorvane developers";
inline constexpr const char* kSuiteCopyright = "Copyright (C) The Zorvane developers";
// The language and code page of every block: U.S. English, UTF-8.
inline constexpr std::uint16_t kSuiteLanguage = 0x0409;
inline constexpr std::uint16_t kSuiteCodePage = 0xFDE9;

// The block of a file of the suite: `fileType` VFT_APP or VFT_DLL, and its
// description, internal name and file name (string literals).
#define ZRVN_SUITE_VERSION_BLOCK(fileType, description, internalName, fileName)                                        \
    namespace {                                                                                                        \
    constexpr TVersionString kSuiteVersionStrings[] = {                                                                \
        {"CompanyName", kSuiteCompany},                                                                                \
        {"FileDescription", description},                                                                              \
        {"FileVersion", kSuiteVersionText},                                                                            \
        {"InternalName", internalName},                                                                                \
        {"LegalCopyright", kSuiteCopyright},                                                                           \
        {"OriginalFilename", fileName},                                                                                \
        {"ProductName", kSuiteProductName},                                                                            \
        {"ProductVersion", kSuiteVersionText},                                                                         \
    };                                                                                                                 \
    constexpr TVersionSpec kSuiteVersionSpec = {                                                                       \
        {kSuiteVersion[0], kSuiteVersion[1], kSuiteVersion[2], kSuiteVersion[3]}, fileType, kSuiteLanguage,            \
        kSuiteCodePage, kSuiteVersionStrings, static_cast<int>(std::size(kSuiteVersionStrings))};                      \
    ZRVN_VERSION_BLOCK(kSuiteVersionSpec)                                                                              \
    }
