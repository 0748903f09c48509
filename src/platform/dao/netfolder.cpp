/*
 * Takes a path to its folder, the folder to a `statfs` type number and that number to a name in a
 * fixed table; finding a name is what makes the refusal throw. One probe, held for the whole
 * process, can stand in for the `statfs` call.
 */
#include "platform/dao/netfolder.h"

#include <sys/vfs.h>

#include "platform/dao/daoerror.h"

namespace dao {

namespace {

// Built on the first call and handed out by reference, so the setter below can replace it in
// place; it starts empty, which selects `statfs`.
TFileSystemTypeProbe& Probe()
{
    static TFileSystemTypeProbe probe;
    return probe;
}

// Works on the text alone: "a.db" gives ".", "/a.db" gives "/" and "/srv/a.db" gives "/srv".
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

const char* NetworkFileSystemName(long type)
{
    // The magic numbers of linux/magic.h and of the file systems' own
    // sources, as `statfs` reports them.
    static const struct {
        unsigned long type;
        const char* name;
    } kNetwork[] = {
        {0x6969, "nfs"},
        {0x517B, "smb"},
        {0xFF534D42, "cifs"},
        {0xFE534D42, "smb2"},
        {0x65735546, "fuse"},
        {0x5346414F, "afs"},
        {0x6B414653, "afs"},
        {0x73757245, "coda"},
        {0x00C36400, "ceph"},
        {0x01021997, "9p"},
        {0x564C, "ncp"},
        {0x0BD00BD0, "lustre"},
        {0x01161970, "gfs2"},
        {0x7461636F, "ocfs2"},
    };
    // Where `long` has 64 bits, a type with its top bit set may arrive sign-extended:
    // 0xFFFFFFFFFF534D42 is cut to 0xFF534D42 and so matches "cifs".
    const unsigned long bits = static_cast<unsigned long>(type) & 0xFFFFFFFFul;
    for (const auto& fs : kNetwork)
        if (fs.type == bits)
            return fs.name;
    return nullptr;
}

const char* NetworkFileSystemOf(const std::string& path)
{
    const std::string folder = FolderOf(path);
    long type = 0;
    if (Probe()) {
        if (!Probe()(folder, type))
            return nullptr;
    } else {
        struct statfs fs;
        if (statfs(folder.c_str(), &fs) != 0)
            return nullptr;
        type = static_cast<long>(fs.f_type);
    }
    return NetworkFileSystemName(type);
}

void RefuseNetworkFolder(const std::string& path)
{
    if (const char* fs = NetworkFileSystemOf(path))
        throw CdbException(DAOERR_NOT_SUPPORTED,
            "'" + path + "' lies on a network file system (" + fs +
                "), where a repository file is not shared safely; a team shares its repository on a "
                "PostgreSQL server: an alias whose database folder is a connection string such as "
                "service=zorvane-team");
}

TFileSystemTypeProbe SetFileSystemTypeProbe(TFileSystemTypeProbe probe)
{
    // Moved out before the slot is overwritten, so the caller can hand it back later to reinstate
    // it.
    TFileSystemTypeProbe previous = std::move(Probe());
    Probe() = std::move(probe);
    return previous;
}

}  // namespace dao
