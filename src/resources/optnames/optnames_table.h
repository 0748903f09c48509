// The tables of the profile-map library (see optnames_table.cpp).
#pragma once

namespace optnames {

// One name: a key index, a section index or an enumeration list number.
struct TNameEntry {
    int index;
    const char* text;
};

extern const TNameEntry kSectionNames[];
extern const TNameEntry kKeyNames[];
extern const TNameEntry kEnumLists[];
extern const int kSectionNameCount;
extern const int kKeyNameCount;
extern const int kEnumListCount;

// The string ids of the three ranges, as the kernel's map reads them.
constexpr unsigned kKeyBase = 0;
constexpr unsigned kSectionBase = 500;
constexpr unsigned kEnumBase = 1000;

}  // namespace optnames
