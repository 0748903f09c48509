// CIniMerger: carries the settings of one INI file into another, through the
// kernel's INI files (kernel/inifile.h).
//
// `Merge` copies sections of Existing into UpdateWith key by key: a key of
// both files takes Existing's value, keys and sections only in UpdateWith stay
// as they are. The sections are chosen by the flag: "-x" every section of
// Existing whose name begins with "@", "-a" every section of Existing but
// [CaptureDictionary] (in any case), anything else none; the 29 sections of
// the suite's own settings (kPredefinedSections) follow in every case. A
// value is written trimmed, and one that begins with a quote is enclosed in
// double quotes so that it reads back with its quotes.
//
// `MergeCaptureDictionary` merges the pairs of [CaptureDictionary] ("first
// part,second part" under numbered keys): Existing's pairs, then UpdateWith's
// whose first part Existing does not hold, in ascending byte order of the
// first parts, numbered from 0; a pair with an empty part (a value without a
// comma) is dropped. The section then holds exactly these keys: any other key
// is removed, so that no stale or duplicate pair survives.
//
// Values, key lists and section lists are read whole, however long. Both
// calls stop at the first write that fails and answer false; the failed
// write's section, key and errno stay for the message. What was written
// before stays written: a caller that must leave UpdateWith as it was after
// a failure holds the file in a batch of the profile layer (TProfileBatch)
// and commits it only after a merge that succeeded.
#pragma once

#include <string>
#include <vector>

#include "kernel/inifile.h"

class CIniMerger {
public:
    // The sections that every merge takes, in this order.
    static const char* const kPredefinedSections[29];
    static const char kCaptureDictionary[];

    // The sections of Existing that `flag` selects (each once, compared
    // ignoring case, in file order), then the predefined ones.
    static std::vector<std::string> SectionList(TIniFile& existing, const char* flag);

    // Merges the listed sections, then the capture dictionary.
    bool Merge(TIniFile& updateWith, TIniFile& existing, const char* flag);
    bool MergeCaptureDictionary(TIniFile& updateWith, TIniFile& existing);

    // After a failed merge: the section and key of the write that failed,
    // and its errno.
    const std::string& FailedSection() const { return failedSection; }
    const std::string& FailedKey() const { return failedKey; }
    int FailedErrno() const { return failedErrno; }

private:
    bool MergeSection(TIniFile& updateWith, TIniFile& existing, const std::string& section);
    // Writes (or with a null value removes) the key; a failure is kept.
    bool Write(TIniFile& file, const char* section, const char* key, const char* value);

    std::string failedSection;
    std::string failedKey;
    int failedErrno = 0;
};
