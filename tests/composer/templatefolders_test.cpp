// The folders in which a wizard's template is looked for: the two
// variables' elements, the system directory with its AddIns folder and the
// per-user folder, each as the kernel's search reads a folder; a folder that
// search would take for another (the current folder, another variable's
// value, a list) is left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composer/templatefolders.h"

TEST(TemplateFolders, EachFolderIsOneTheSearchTakesAsItIs)
{
    struct TCase {
        const char* zrvnwiz;
        const char* zorvane;
        const char* systemDir;
        const char* userDir;
        std::vector<std::string> folders;
    };
    const TCase cases[] = {
        {"/a:/b", "/c;/d", "/sys", "/home/u", {"/a", "/b", "/c", "/d", "/sys", "/sys/AddIns", "/home/u"}},
        {nullptr, nullptr, "", "", {}},
        // Empty and blank elements would be the current folder; "?PATH" the
        // value of PATH; a folder with ':' two folders.
        {"::\t: ;/a", "?PATH", "/opt/zor:vane", " /home/u ", {"/a", "/home/u"}},
        {"\\\\srv\\share", nullptr, "", "", {"//srv/share"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.zrvnwiz ? c.zrvnwiz : "(unset)") + " | " + (c.zorvane ? c.zorvane : "(unset)"));
        EXPECT_EQ(ZrvnTemplateFolders(c.zrvnwiz, c.zorvane, c.systemDir, c.userDir), c.folders);
    }
}
