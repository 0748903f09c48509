// Views of text in memory: a single range, a compound list of ranges, and a
// whole text file loaded as one range with line and column mapping.
//
// A `TTextRange` never owns its characters: the caller keeps the text alive
// while the range is used. A `TCompoundTextRange` holds ranges into the
// caller's text and, for texts given with `Append(const char*)`, copies of its
// own. A `TTextFileRange` owns the text it loaded.
//
// None of these classes records an ESP status; `TTextFileRange::Load` answers
// 1 or 0.
#pragma once

#include <vector>

#include "kernel/string.h"

// A stretch of characters [begin, end). A null range has both pointers null.
class TTextRange {
public:
    TTextRange() = default;
    TTextRange(const char* b, const char* e) : first(b), last(e) {}

    const char* begin() const { return first; }
    const char* end() const { return last; }
    int size() const { return static_cast<int>(last - first); }
    int empty() const { return first == last; }
    int IsNull() const { return first == nullptr && last == nullptr; }

    // begin <= p < end.
    int IsInRange(const char* p) const { return first <= p && p < last; }
    // begin <= p <= end.
    int IsValidPos(const char* p) const { return first <= p && p <= last; }

    // No index check.
    const char& operator[](int i) const { return first[i]; }

    // A copy of the characters (an embedded NUL ends the copy).
    operator String() const;

    // The beginning of the line holding p; null when p lies outside [begin, end].
    const char* FindBOL(const char* p) const;
    // The 0-based display column of p, tabs expanded to multiples of
    // tabWidth (0 means 4).
    int GetCol(const char* p, int tabWidth) const;

    void AssertValid() const {}

protected:
    void SetRange(const char* b, const char* e)
    {
        first = b;
        last = e;
    }

private:
    const char* first = nullptr;
    const char* last = nullptr;
};

// An ordered list of ranges. A range that starts where the previous one ends
// is joined into it while combining is allowed. Texts appended by
// `Append(const char*)` are copied and owned; appending one stops combining
// (until `Reset` or `CanCombine(1)`), so that an owned range is never merged
// with a neighbour.
class TCompoundTextRange {
public:
    TCompoundTextRange() = default;
    // A copy gets its own table and its own copies of the owned texts.
    TCompoundTextRange(const TCompoundTextRange& other);
    TCompoundTextRange& operator=(const TCompoundTextRange& other);
    ~TCompoundTextRange() { Reset(); }

    void Append(const TTextRange& range);
    void Append(const char* text);
    void Append(const TCompoundTextRange& other);

    // No index check.
    const TTextRange& GetRange(int i) const { return table[i]; }
    const TTextRange& operator[](int i) const { return table[i]; }
    int IsValidRangeIndex(int i) const { return i >= 0 && i < count; }

    int GetSize() const { return count; }
    int GetCapacity() const { return capacity; }

    int CanCombine() const { return canCombine; }
    void CanCombine(int flag) { canCombine = flag; }

    // 1 when range i is one of the texts this object copied.
    int OwnsRange(int i) const;

    // Frees the table and the owned texts; combining is allowed again.
    void Reset();

private:
    std::vector<String>& StrVec();

    TTextRange* table = nullptr;
    int capacity = 0;
    int count = 0;
    std::vector<String>* ownedTexts = nullptr;
    int canCombine = 1;
};

// A whole text file loaded into memory as one range. Carriage-return
// line-feed pairs are read as single line feeds. Positions map to 1-based
// lines and columns, tabs counted to the next multiple of 4.
class TTextFileRange : public TTextRange {
public:
    TTextFileRange() = default;
    TTextFileRange(const TTextFileRange&) = delete;
    TTextFileRange& operator=(const TTextFileRange&) = delete;
    ~TTextFileRange() { Reset(); }

    // 1 when the file was read whole, else 0 (the object is then empty).
    int Load(const char* fileName);
    // Writes the line and column of p (within the loaded text, its end
    // included) into whichever output is not null.
    void Map(const char* p, int* line, int* column);
    // "name(line)" or "name(line), column c".
    String FormatLocation(const char* p, int withColumn);
    void Reset();

    const char* GetFileName() const { return fileName; }

private:
    const char* MapNext();

    String fileName;
    const int firstLine = 1;
    const int firstColumn = 1;
    const int tabWidth = 4;
    const char** lineStarts = nullptr;
    int lineCapacity = 0;
    int lineCount = 0;
    char* textBuffer = nullptr;
};
