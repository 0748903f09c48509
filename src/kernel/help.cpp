/*
 * Turns help commands for a window into calls of one viewer function, which by default opens a
 * page in the browser. The commands of TWinHelp meet in WinHelpA, which checks the owner, joins
 * help file and window name into one argument and calls the viewer. In the default one, BrowserUrl
 * has PageOf choose the page and percent-encodes its path. The viewer and the beeper are shared by
 * the whole process under one mutex, held to copy or replace them but not while they run.
 */
#include "kernel/help.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "kernel/ascii.h"
#include "kernel/childproc.h"
#include "kernel/pathname.h"
#include "platform/resmodule.h"

// ---------------------------------------------------------------------------
// THelpContextObject

const char* THelpContextObject::GetHelpfileName()
{
    THelpfile* file = GetHelpfile();
    return file ? file->GetHelpfileName() : nullptr;
}

ULONG32* THelpContextObject::GetWhatsThisMap()
{
    THelpfile* file = GetHelpfile();
    return file ? file->GetWhatsThisMap(GetWhatsThisContextId()) : nullptr;
}

// ---------------------------------------------------------------------------
// TWinHelp

namespace {

std::mutex hookLock;
TWinHelp::TViewer currentViewer;
std::function<void()> currentBeeper;

TWinHelp::TViewer Viewer()
{
    // The result is a copy, so WinHelpA calls the viewer after the lock is released; a viewer can
    // then call SetViewer itself without blocking on the non-recursive mutex.
    std::lock_guard<std::mutex> guard(hookLock);
    if (currentViewer)
        return currentViewer;
    return TWinHelp::OpenInBrowser;
}

void Beep()
{
    std::function<void()> beeper;
    {
        std::lock_guard<std::mutex> guard(hookLock);
        beeper = currentBeeper;
    }
    if (beeper)
        beeper();
    else
        std::fputs("\a", stderr);
}

// Bytes that may stand in a URL as they are; everything else is encoded, so
// no byte of a file name can change how the browser reads the URL.
bool IsUrlSafe(unsigned char c)
{
    return SceAsciiIsAlnum(c) || std::strchr("/-._~", c) != nullptr;
}

void AppendEncoded(String& url, const char* text)
{
    static const char hex[] = "0123456789ABCDEF";
    // Bytes are read as unsigned so that the shift gives an index from 0 to 15 for those above 127
    // too: 0xC3 becomes %C3, a space %20.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (IsUrlSafe(*p)) {
            url += static_cast<char>(*p);
        } else {
            url += '%';
            url += hex[*p >> 4];
            url += hex[*p & 15];
        }
    }
}

bool IsHtmlFile(const TPathname& path)
{
    return SceAsciiCompareNoCase(path.Ext(), ".html") == 0 || SceAsciiCompareNoCase(path.Ext(), ".htm") == 0;
}

// The help file of a file argument, as a full path. A bare name is looked for
// where the suite keeps what it loads, not in whatever directory is current.
TPathname HelpFilePath(const char* file)
{
    String name(file ? file : "");
    int window = name.Index(">");
    if (window >= 0)
        name.Left(window);  // a browser has no secondary help windows
    TPathname path(name);
    // Only a name without a slash is looked for in the system directory; when that fails, the bare
    // name goes on to Fullpath as it is.
    if (path.Len() > 0 && std::strchr(path, '/') == nullptr) {
        TPathname dir;
        if (SceGetSystemDir(dir) && dir.AddFile(path))
            path = dir;
    }
    if (path.Len() > 0)
        path.Fullpath();
    return path;
}

// The page to open; `fragment` tells whether the context goes into the URL's
// fragment because the help file is a single page.
String PageOf(const char* file, unsigned command, std::uintptr_t data, bool& fragment)
{
    TPathname path = HelpFilePath(file);
    fragment = false;
    if (path.Len() == 0)
        return String();
    if (IsHtmlFile(path)) {
        fragment = command == TWinHelp::HELP_CONTEXT;
        return String(path.Path());
    }
    // For /opt/lib/ZrvnMsg.hlp, context 12 gives /opt/lib/ZrvnMsg/context-12.html. The data counts
    // for HELP_CONTEXT alone; a finder or partial-key command opens index.html.
    TPathname page(SceHelpHtmlFolder(path.Path()).c_str());
    if (command == TWinHelp::HELP_CONTEXT)
        page.AddFile(SceHelpContextPage(static_cast<ULONG32>(data)).c_str());
    else
        page.AddFile(kHelpContentsPage);
    return String(page.Path());
}

}  // namespace

TWinHelp::TWinHelp(HWND owner, const char* helpFile) : owner(owner), helpFile(helpFile ? helpFile : "") {}

TWinHelp::~TWinHelp()
{
    if (owner != nullptr)
        Quit();
}

int TWinHelp::PartialKey(const char* key)
{
    // The viewer gets the address of the caller's text, not a copy, so it must not keep it for use
    // after the call.
    return WinHelpA(HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(key ? key : ""));
}

int TWinHelp::F1Context(ULONG32 id)
{
    if (!f1Pending)
        return 0;
    // Cleared before the viewer runs, so that one F1 request shows help once, even when Context
    // fails or the viewer leads back here.
    f1Pending = 0;
    if (!Context(id))
        Beep();
    return 1;
}

int TWinHelp::WinHelpA(unsigned command, std::uintptr_t data)
{
    if (owner == nullptr || !platform::IsWindow(owner))
        return 0;
    String file(helpFile);
    if (windowName.Len() > 0)
        file << ">" << windowName;
    return Viewer()(owner, file, command, data);
}

TWinHelp::TViewer TWinHelp::SetViewer(TViewer viewer)
{
    std::lock_guard<std::mutex> guard(hookLock);
    TViewer old = currentViewer;
    currentViewer = std::move(viewer);
    return old;
}

std::function<void()> TWinHelp::SetBeeper(std::function<void()> beeper)
{
    std::lock_guard<std::mutex> guard(hookLock);
    auto old = currentBeeper;
    currentBeeper = std::move(beeper);
    return old;
}

String TWinHelp::HtmlPage(const char* file, unsigned command, std::uintptr_t data)
{
    bool fragment = false;
    return PageOf(file, command, data, fragment);
}

String TWinHelp::BrowserUrl(const char* file, unsigned command, std::uintptr_t data)
{
    bool fragment = false;
    String page = PageOf(file, command, data, fragment);
    String url("file://");
    AppendEncoded(url, page);
    if (fragment)
        url << "#context-" << static_cast<unsigned long>(static_cast<ULONG32>(data));
    return url;
}

int TWinHelp::OpenInBrowser(HWND, const char* file, unsigned command, std::uintptr_t data)
{
    // Answered before the file is looked at, so the Quit sent by the destructor succeeds without a
    // help file.
    if (command == HELP_QUIT || command == HELP_HELPONHELP)
        return 1;
    if (file == nullptr || *file == '\0' || *file == '>')
        return 0;
    return SceOpenUrl(BrowserUrl(file, command, data));
}
