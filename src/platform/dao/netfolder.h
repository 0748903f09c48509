// Database files on network file systems.
//
// SQLite's write-ahead log keeps its index in shared memory beside the file,
// which two machines do not share: two of them writing one file on an NFS or
// SMB share each keep their own index of the log and can corrupt the file,
// and the row locks' side file counts on byte-range locks that sshfs and
// other FUSE file systems do not carry between machines at all. So a
// database file whose folder lies on a network file system is never opened
// nor created here: the open fails with 3251 and a message that names the
// server form of the repository, which a team shares between machines.
// The file system is told by `statfs`'s type of the folder.
#pragma once

#include <functional>
#include <string>

namespace dao {

// The name of the network file system of `statfs` type `type` ("nfs",
// "smb", "cifs", "smb2", "fuse", "afs", "coda", "ceph", "9p", "ncp",
// "lustre", "gfs2", "ocfs2"), or null for a local one.
const char* NetworkFileSystemName(long type);

// The network file system that the folder of the file `path` lies on, or
// null (also when the folder cannot be asked: the open then fails on its
// own).
const char* NetworkFileSystemOf(const std::string& path);

// Throws 3251 when the folder of `path` lies on a network file system.
void RefuseNetworkFolder(const std::string& path);

// How the type of a folder's file system is read: `statfs`, unless a test
// installs another probe (answering false when it cannot tell). Returns the
// previous probe; an empty one restores `statfs`.
using TFileSystemTypeProbe = std::function<bool(const std::string& folder, long& type)>;
TFileSystemTypeProbe SetFileSystemTypeProbe(TFileSystemTypeProbe probe);

}  // namespace dao
