// Multi-line texts of the model, and a line merge.
//
// `TTextBlock` is the carrier of every long text (code, descriptions,
// histories): lines are appended with `AddLine` and read back through
// `GetInputStream`. A small text lives in a doubling memory buffer; when it
// would outgrow its limit (65,536 bytes at most) the whole text moves into a
// temporary file (exclusive, mode 0600, extension "._$$", in $TMP, else
// $TMPDIR, else /tmp), whose descriptor the block keeps. `Flush`, assignment
// and destruction delete the file. Lines are stored with a single line feed,
// byte for byte (no carriage returns are added on disk).
//
// `TTextMergeUtil` copies a master text and inserts an update text at the
// first line that holds a marker.
//
// Neither class records an ESP status: they answer 1 for success and 0 for
// failure. The range classes of the same family are in kernel/textrange.h.
#pragma once

#include <iosfwd>
#include <istream>
#include <memory>
#include <string>

#include "kernel/pathname.h"
#include "kernel/string.h"
#include "kernel/textrange.h"
#include "kernel/types.h"

class TTextBlockTestAccess;

class TTextBlock {
public:
    static const unsigned uInitStrBufSize;  // 1,024: first buffer size
    static const unsigned uCopyBufSize;     // 16,384: chunk when reading a file back
    static const unsigned uLineBufSize;     // 32,761: line buffer of copies and merges
    static const LONG32 lMaxMaxRAM;         // 65,536: largest in-memory limit
    static LONG32 lDefaultMaxRAM;           // 65,536: limit of `TTextBlock()`

    TTextBlock();
    // maxRAM <= 0 takes the default; above `lMaxMaxRAM` it is cut to it.
    explicit TTextBlock(LONG32 maxRAM);
    TTextBlock(const TTextBlock& other);
    // Replaces the text with a copy of the other's lines (each ends with a
    // line feed in the copy) and takes the other's limit.
    TTextBlock& operator=(const TTextBlock& other);
    virtual ~TTextBlock();

    // Appends a line, adding a line feed unless it ends with one. 1 on
    // success; 0 when the text could not be moved to disk or written (the
    // line is then not part of the text and `Length` is unchanged).
    int AddLine(const char* line);
    // The same with the line's `n` characters (no NUL among them).
    int AddLine(const char* line, size_t n);
    // Empties the block and returns it to memory, deleting a temporary file.
    void Flush();
    // The block's stream, reset to read from the first byte. Appending and
    // reading may alternate; every call starts reading again.
    std::istream& GetInputStream() const;
    // Bytes of text, line feeds included.
    LONG32 Length() const { return length; }
    LONG32 GetMaxRAM() const { return maxRAM; }

private:
    friend class TTextBlockTestAccess;

    void Init(LONG32 maxRAM);
    int ForceToDisk();
    int ForceToMemory();
    int InMemory() const { return tmpPath == nullptr; }
    static unsigned CalcBufLen(unsigned n);
    void CheckInvariant() const {}
    // Writes bytes at the end of the text (memory or file). 1 on success.
    int Append(const char* data, size_t n);
    // Frees the stream and the file; the block is empty in memory.
    void Release();
    // The stream of the text, made on first use while in memory.
    std::iostream& Stream() const;

    unsigned bufCapacity = 0;            // 0 while on disk
    std::unique_ptr<TPathname> tmpPath;  // the temporary file while on disk
    int fd = -1;                         // its descriptor (closed by fileBuf)
    std::unique_ptr<std::streambuf> fileBuf;
    // A string stream holding the text while in memory (none until the
    // text is first written or read); a reading stream on the file while on
    // disk.
    mutable std::unique_ptr<std::iostream> stream;
    LONG32 length = 0;
    LONG32 maxRAM = 0;
};

class TTextMergeUtil {
public:
    TTextMergeUtil();
    TTextMergeUtil(const TTextMergeUtil& other) = default;
    TTextMergeUtil& operator=(const TTextMergeUtil& other) = default;
    virtual ~TTextMergeUtil() = default;

    void SetMarker(const char* text) { marker = text; }
    // Non-zero puts the update text before the marker line, 0 after it.
    void InsertBeforeMaker(int before) { insertBefore = before; }

    void SetMaster(std::istream& in) { master = &in; }
    void SetUpdate(std::istream& in) { update = &in; }
    void SetOutput(TTextBlock& out) { output = &out; }
    void SetStreams(std::istream& m, std::istream& u, TTextBlock& out);
    void ResetStreams();

    // Writes the master's lines up to its first marker line, the update's
    // lines and the marker line (in the order the flag says), then the rest
    // of the master; without a marker line the update follows the whole
    // master. 1 on success; 0 when a stream is not set or a line could not be
    // written to the output.
    int Merge();
    int Merge(std::istream& m, std::istream& u, TTextBlock& out);

    int GetNumMarkers() const { return markersFound; }

protected:
    // A line whose first non-blank characters are the marker; at most one
    // marker line is recognised per merge.
    virtual int IsMarkerLine(const char* line);

private:
    std::istream* Master() const { return master; }
    std::istream* Update() const { return update; }
    TTextBlock* Output() const { return output; }

    // These answer -1 when writing to the output failed.
    int Copy(std::istream& in);
    int CopyToMarker(std::istream& in, String& markerLine);
    int CopyUpdate();
    int WriteLine(const char* line);

    String marker;
    int markersFound = 0;
    int markerLimit = 1;
    int insertBefore = 0;
    std::istream* master = nullptr;
    std::istream* update = nullptr;
    TTextBlock* output = nullptr;
};
