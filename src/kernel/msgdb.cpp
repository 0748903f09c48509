#include "kernel/msgdb.h"

#include <cstring>

#include "kernel/inifile.h"
#include "kernel/linereader.h"
#include "kernel/mapentry.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/regtext.h"
#include "kernel/system.h"

namespace {

// The names and prototypes are kept in pages of this size.
constexpr int kNamePageSize = 4096;
// A file line is read into a buffer of this size.
constexpr int kLineSize = 256;
// A line longer than the buffer is read in pieces and joined; one longer
// than this is refused rather than held.
constexpr int kLongestLine = 65536;

}  // namespace

bool TMessageDatabase::ByBytes::operator()(const char* a, const char* b) const
{
    return std::strcmp(a, b) < 0;
}

TMessageDatabase::TMessageDatabase() : names(new TRegisteredNameTable(kNamePageSize)), prototypes(new PrototypeMap) {}

TMessageDatabase::~TMessageDatabase()
{
    delete prototypes;
    delete names;
}

int TMessageDatabase::LoadMessageData(TSystem* system, int showErrors)
{
    TIniFile* profile = nullptr;
    TPathname systemDir;
    if (system != nullptr) {
        profile = system->GetUserProfile(1);
        int hadFailure = system->Error();
        if (!system->GetSystemDir(systemDir)) {
            // No system directory: that list is left out, the load goes on.
            if (!hadFailure)
                system->ClearError();
            systemDir.Path("");
        }
    }
    auto show = [system](ESP& status) {
        if (system != nullptr)
            system->InfoMsg(status);
    };
    return LoadFiles(profile, systemDir, show, showErrors);
}

int TMessageDatabase::LoadMessageData(TIniFile* profile, const char* systemDir, TESPDialog* dialog, int showErrors)
{
    auto show = [dialog](ESP& status) {
        if (dialog != nullptr)
            dialog->InfoMsg(status);
    };
    return LoadFiles(profile, systemDir, show, showErrors);
}

template <class Show>
int TMessageDatabase::LoadFiles(TIniFile* profile, const char* systemDir, Show show, int showErrors)
{
    // Message files are looked for where the suite's own files are, then on
    // PATH and in the current directory.
    TPathname userDir;
    int haveUserDir = SceGetUserDir(userDir, 0);
    const char* lists[6];
    int n = 0;
    lists[n++] = "?ZORVANE";
    if (systemDir != nullptr && *systemDir != '\0')
        lists[n++] = systemDir;
    if (haveUserDir && userDir.Len() != 0)
        lists[n++] = userDir;
    lists[n++] = "?PATH";
    lists[n++] = ";";  // the current directory
    lists[n] = nullptr;

    if (profile == nullptr)
        return 1;
    for (int key = 0; key <= 9; ++key) {
        char keyName[] = "MessageData0";
        keyName[sizeof keyName - 2] = static_cast<char>('0' + key);
        std::string text;
        profile->GetString("Options", keyName, text);
        if (text.empty())
            continue;
        const char* value = text.c_str();
        TPathname file(value);
        int ok = file.Search(lists, 0);
        if (!ok)
            Fail(ESP_FILE_NOT_FOUND, value);
        else
            ok = LoadFile(file);
        if (!ok) {
            if (!showErrors)
                return 0;
            show(*this);
            // Showing the failure consumes it, also when no dialog shows it:
            // the next file starts clear.
            ClearError();
        }
    }
    return 1;
}

int TMessageDatabase::LoadFile(const char* path)
{
    TReader reader;
    if (!reader.Open(path, static_cast<const char*>(nullptr)))
        return TheFailure(reader);

    char line[kLineSize];
    for (;;) {
        if (!reader.GetLine(line, kLineSize, '\n')) {
            // The end of the file is the normal end; any other reader failure
            // is taken over.
            if (reader.Status() == ESP_END_OF_FILE)
                break;
            return TheFailure(reader);
        }
        // The rest of a line that filled the buffer is the same entry.
        String whole(line);
        bool tooLong = false;
        while (reader.IsInsideLine()) {
            if (!reader.GetLine(line, kLineSize, '\n')) {
                if (reader.Status() == ESP_END_OF_FILE)
                    break;
                return TheFailure(reader);
            }
            if (whole.Len() + static_cast<int>(std::strlen(line)) > kLongestLine)
                tooLong = true;
            else
                whole += line;
        }
        if (tooLong) {
            Fail(ESP_INVALID_MESSAGE_PROTOTYPE, "a line too long for an entry");
            reader.MarkLocation(this);
            return 0;
        }
        String trimmed(whole);
        trimmed.Trim(TrimBoth);  // white space at both ends
        if (trimmed.Len() == 0 || trimmed.Char(0) == ';')
            continue;
        if (!AddPrototype(trimmed)) {
            Fail(ESP_INVALID_MESSAGE_PROTOTYPE, trimmed);
            reader.MarkLocation(this);
            return 0;
        }
    }
    reader.Close();
    return 1;
}

int TMessageDatabase::AddPrototype(const char* entry)
{
    TMapEntryArgv argv;
    if (entry == nullptr || !argv.Parse(entry, 1) || argv.Argc() < 1)
        return 0;
    String prototype;
    for (int i = 1; i < argv.Argc(); ++i) {
        if (i > 1)
            prototype += ",";
        prototype += argv[i];
    }
    return Add(argv[0], prototype);
}

int TMessageDatabase::Add(const char* name, const char* prototype)
{
    const char* storedName = names->RegisterName(name);
    const char* storedPrototype = names->RegisterName(prototype);
    // The first prototype added for a name stays.
    prototypes->emplace(storedName, storedPrototype);
    return 1;
}

const char* TMessageDatabase::Find(const char* name)
{
    auto it = prototypes->find(name);
    return it == prototypes->end() ? nullptr : it->second;
}

int TMessageDatabase::FindPrototype(const char* entry, String* result)
{
    TMapEntryArgv argv;
    if (entry == nullptr || !argv.Parse(entry, 0) || argv.Argc() < 1)
        return 0;
    const char* prototype = Find(argv[0]);
    if (prototype == nullptr)
        return 0;
    if (result != nullptr) {
        // The items are read back as the entry's were: a quoted one may hold
        // a ',' of its own.
        TMapEntryArgv rebuilt;
        if (*prototype == '\0') {
            rebuilt.Add(argv[0]);
        } else {
            String text(argv[0]);
            text << "(" << prototype << ")";
            rebuilt.Parse(text, 1);
        }
        *result = rebuilt.Format();
    }
    return 1;
}

int TMessageDatabase::EnumMessages(EnumCallback callback, void* data)
{
    if (callback == nullptr)
        return 0;
    for (const auto& [name, prototype] : *prototypes) {
        if (!callback(name, prototype, data))
            return 0;
    }
    return 1;
}
