#include "model/vcsengine.h"

namespace {

constexpr const char* kDefaultModsKeyword = "^{Mods: }";

// Enumeration lists of the profile map.
constexpr int kListFlag = 0;
constexpr int kListCommentMode = 12;
constexpr int kListRevisionMode = 13;

// The line that the relay writes to.
constexpr int kRelayTarget = 3;

using Item = TOptionItem;

}  // namespace

// ---- TVCSOptions

TVCSOptions::TVCSOptions()
{
    section = Section;
    Reset();
}

TVCSOptions::~TVCSOptions() = default;

void TVCSOptions::Reset()
{
    saveSettings = 1;
    DeleteQuickDoc = 0;
    DeleteSource = 0;
    DeleteVersionInfo = 0;
    DeleteClass = 0;
    CheckInComment = CommentAsk;
    ShortComment = "";
    CommentFile = "";
    CheckOutRevision = RevisionNewest;
    RevisionNumber = "";
    VersionLabel = "";
    CustomRevision = "";
    ModsKeyword = kDefaultModsKeyword;
}

std::vector<TOptionItem> TVCSOptions::Items()
{
    return {
        Item::EnumItem(SaveSettingsKey, kListFlag, saveSettings),
        Item::EnumItem(KeyCheckInComment, kListCommentMode, CheckInComment),
        Item::TextItem(KeyShortComment, ShortComment),
        Item::TextItem(KeyCommentFile, CommentFile),
        Item::EnumItem(KeyCheckOutRevision, kListRevisionMode, CheckOutRevision),
        Item::TextItem(KeyRevisionNumber, RevisionNumber),
        Item::TextItem(KeyVersionLabel, VersionLabel),
        Item::TextItem(KeyCustomRevision, CustomRevision),
    };
}

int TVCSOptions::Load(TProfile* profile)
{
    Reset();
    if (!LoadItems(profile, Items()))
        return 0;
    // The keyword starts empty rather than at its default: what is stored is
    // encoded, and the default would not decode to itself.
    String stored;
    if (!LoadItems(profile, {Item::TextItem(KeyModsKeyword, stored)}))
        return 0;
    ModsKeyword = DecodeKeyword(stored);
    return 1;
}

int TVCSOptions::Save(TProfile* profile)
{
    String stored = EncodeKeyword(ModsKeyword);
    std::vector<TOptionItem> items = Items();
    items.push_back(Item::TextItem(KeyModsKeyword, stored));
    return SaveItems(profile, items);
}

String TVCSOptions::EncodeKeyword(const char* keyword)
{
    String encoded;
    if (keyword == nullptr || *keyword == '\0')
        return encoded;
    encoded << '@' << keyword[0] << '@' << (keyword + 1);
    return encoded;
}

String TVCSOptions::DecodeKeyword(const char* stored)
{
    String decoded;
    if (stored == nullptr || *stored == '\0')
        return decoded;
    const char marker = *stored;
    for (const char* p = stored; *p; ++p)
        if (*p != marker)
            decoded << *p;
    return decoded;
}

// ---- TVCSStatusDialog

int TVCSStatusDialog::Begin(int)
{
    return IsOpen();
}

void TVCSStatusDialog::End()
{
    wrapped->Status(nullptr, -kRelayTarget);
}

int TVCSStatusDialog::IsCanceled() const
{
    return TStatusDialog::IsCanceled() || wrapped->IsCanceled();
}

int TVCSStatusDialog::IsOpen()
{
    return wrapped->IsOpen();
}

void TVCSStatusDialog::Status(const char* text, int statusLine)
{
    if (statusLine == line)
        wrapped->Status(text, kRelayTarget);
    else if (statusLine == -line)
        wrapped->Status(text, -kRelayTarget);
}
