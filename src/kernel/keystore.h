// The per-user key store: the suite's stand-in for the registry.
//
// There is no system registry. A store is one INI file (a bare name lies in
// the per-user folder): a key path ("Software\Zorvane\AddIns\x.zwz\Wizards\y",
// ".zpj\Zorvane") is a section; its values are keys of the section, the
// default value under the name "@". Names match without regard to case, as
// the INI layer does. Deleting a key deletes its subkeys too.
//
// Each value keeps its kind. A string is written as it is when the INI
// layer reads it back unchanged; other values carry a tag that names their
// kind: "dword:" and eight hex digits for a number, "hex:" and comma-separated
// byte pairs for binary data, and "str:" and a C-quoted text for a string with
// line ends, blanks at its ends or a text that would read as a tag. So every
// value stays one line that any INI reader (Python's configparser too) reads.
//
// A store whose file has no write bit is read-only: writes fail with status
// ESP_WRITE_ERROR, as do writes the INI layer cannot make. Reads never record
// a failure; a missing file reads as an empty store.
#pragma once

#include <string>
#include <vector>

#include "kernel/esp.h"
#include "kernel/inifile.h"
#include "kernel/types.h"

// The kind of a stored value, named after the registry's value types.
enum class TKeyValueKind { String, Binary, Number };

class TUserKeyStore : public virtual ESP {
public:
    // The file of the current user's keys, in the per-user folder.
    static constexpr const char* kCurrentUserFile = "ZrvnUser.ini";

    // The store in `file` (a bare name lies in the per-user folder).
    explicit TUserKeyStore(const char* file = kCurrentUserFile);
    virtual ~TUserKeyStore() = default;

    // Sets the string value `valueName` (null or empty: the default value)
    // of `key`; a null value is stored empty.
    int SetValue(const char* key, const char* value, const char* valueName = nullptr);
    // Sets a 32-bit number value.
    int SetNumber(const char* key, ULONG32 value, const char* valueName = nullptr);
    // Sets a binary value.
    int SetBinary(const char* key, const std::string& bytes, const char* valueName = nullptr);

    // The value and its kind (a number as its decimal text, binary data as
    // its bytes); 0 when the key or the value is not there.
    int QueryValue(const char* key, const char* valueName, std::string& value, TKeyValueKind& kind);
    // The value when it is there, of any kind; 0 otherwise.
    int GetValue(const char* key, std::string& value, const char* valueName = nullptr);

    // Whether the key holds any value.
    int KeyExists(const char* key);
    // Deletes the key with its values and subkeys; 1 also when it was absent.
    int DeleteKey(const char* key);
    // Deletes one value; 1 also when it was absent.
    int DeleteValue(const char* key, const char* valueName = nullptr);
    // Every key path of the store, in file order.
    std::vector<std::string> Keys();
    // The value names of a key, in file order ("@" for the default value).
    std::vector<std::string> ValueNames(const char* key);

    TIniFile& File() { return file; }

    // The stored line of a value of each kind, and back; exposed for the
    // tests of the encoding.
    static std::string EncodeString(const std::string& value);
    static std::string EncodeNumber(ULONG32 value);
    static std::string EncodeBinary(const std::string& bytes);
    static TKeyValueKind Decode(const std::string& stored, std::string& value);

private:
    int Write(const char* key, const char* valueName, const std::string& stored);
    int ReadStored(const char* key, const char* valueName, std::string& stored);

    TIniFile file;
};
