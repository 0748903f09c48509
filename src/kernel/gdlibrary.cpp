// libgd loaded on first use, as a delay-loaded library: the libgd functions
// that the suite's charts call are defined here under libgd's own names (as
// gd.h declares them), and each finds the real function in libgd on its
// first call. libzrvnsys.so then needs no libgd at start: a program that
// draws no chart (the capture, the generators, the repository tools) no
// longer loads libgd and the fifty-odd libraries of image formats that libgd
// pulls in, which cost a header capture of a hundred files about a third of
// its processor time and most of its memory.
//
// A run that will draw starts the load ahead on a thread of its own
// (`GdPreload`), so that it overlaps the run's other work.
//
// A program that links libgd itself (a test that draws with it) finds the
// same library here: dlopen answers the one already loaded. When libgd
// cannot be loaded, the first call ends the program with a message, as the
// loader refused to start it before.
#include "kernel/gdlibrary.h"

#include <dlfcn.h>
#include <gd.h>
#include <gdfontg.h>
#include <gdfontl.h>
#include <gdfontmb.h>
#include <gdfontt.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// libgd 2.1 and later; the unversioned name is the development link.
constexpr const char* kLibraryNames[] = {"libgd.so.3", "libgd.so"};

// The outcome of the one load: the library, or why it could not be loaded.
// Nothing in it needs destroying, as the load may end on a thread of its own
// while the program exits.
struct TLoad {
    void* handle = nullptr;
    char error[512] = {};
};

const TLoad& Load()
{
    static const TLoad load = [] {
        TLoad result;
        for (const char* name : kLibraryNames) {
            if ((result.handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr)
                return result;
        }
        const char* why = ::dlerror();
        std::snprintf(result.error, sizeof result.error, "%s", why != nullptr ? why : "not found");
        return result;
    }();
    return load;
}

void* Library()
{
    const TLoad& load = Load();
    if (load.handle == nullptr) {
        std::fprintf(stderr, "libzrvnsys: cannot load the drawing library libgd: %s\n", load.error);
        std::abort();
    }
    return load.handle;
}

// The thread of a load started ahead; joined by the first fork after it and
// at the program's end.
struct TPreload {
    std::thread thread;
    std::mutex mutex;
    ~TPreload() { Join(); }
    void Join()
    {
        std::lock_guard<std::mutex> hold(mutex);
        if (thread.joinable())
            thread.join();
    }
};

TPreload& Preload()
{
    static TPreload preload;
    return preload;
}

void JoinPreload()
{
    Preload().Join();
}

template <typename Function> Function* Resolve(Function*, const char* name)
{
    void* symbol = ::dlsym(Library(), name);
    if (symbol == nullptr) {
        std::fprintf(stderr, "libzrvnsys: libgd has no %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Function*>(symbol);
}

}  // namespace

void GdPreload()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TPreload& preload = Preload();
        // A child made by fork while the loader works on the other thread
        // would start with the loader's lock held, and hang at its first
        // load: a fork waits for the load to end.
        pthread_atfork(JoinPreload, nullptr, nullptr);
        std::lock_guard<std::mutex> hold(preload.mutex);
        preload.thread = std::thread([] { Load(); });
    });
}

// Defines `name` with the parameters `params`, forwarding `args` to libgd's.
#define ZRVN_GD_FORWARD(result, name, params, args)                                                                    \
    result name params                                                                                                 \
    {                                                                                                                  \
        static const auto real = Resolve(&name, #name);                                                                \
        return real args;                                                                                              \
    }

extern "C" {
ZRVN_GD_FORWARD(gdImagePtr, gdImageCreate, (int sx, int sy), (sx, sy))
ZRVN_GD_FORWARD(void, gdImageDestroy, (gdImagePtr image), (image))
ZRVN_GD_FORWARD(int, gdImageColorAllocate, (gdImagePtr image, int r, int g, int b), (image, r, g, b))
ZRVN_GD_FORWARD(void, gdImageColorTransparent, (gdImagePtr image, int color), (image, color))
ZRVN_GD_FORWARD(
    void, gdImageLine, (gdImagePtr image, int x1, int y1, int x2, int y2, int color), (image, x1, y1, x2, y2, color))
ZRVN_GD_FORWARD(void, gdImageFilledRectangle, (gdImagePtr image, int x1, int y1, int x2, int y2, int color),
    (image, x1, y1, x2, y2, color))
ZRVN_GD_FORWARD(
    void, gdImagePolygon, (gdImagePtr image, gdPointPtr points, int count, int color), (image, points, count, color))
ZRVN_GD_FORWARD(void, gdImageFilledPolygon, (gdImagePtr image, gdPointPtr points, int count, int color),
    (image, points, count, color))
ZRVN_GD_FORWARD(void, gdImageString, (gdImagePtr image, gdFontPtr font, int x, int y, unsigned char* s, int color),
    (image, font, x, y, s, color))
ZRVN_GD_FORWARD(void*, gdImageGifPtr, (gdImagePtr image, int* size), (image, size))
ZRVN_GD_FORWARD(void, gdFree, (void* memory), (memory))
ZRVN_GD_FORWARD(gdFontPtr, gdFontGetGiant, (void), ())
ZRVN_GD_FORWARD(gdFontPtr, gdFontGetLarge, (void), ())
ZRVN_GD_FORWARD(gdFontPtr, gdFontGetMediumBold, (void), ())
ZRVN_GD_FORWARD(gdFontPtr, gdFontGetTiny, (void), ())
}
