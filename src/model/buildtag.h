// The build-tag field of a repository row.
//
// A `TBuildTag` is the 16-byte `szBuildTag` field: character 0 is the style,
// the digit "0" plus the bits 1 (lookup: the text names a definition of the
// build-tag database), 2 (ifdef: the text is a symbol) and 4 (invert);
// characters 1 to 15 hold the text, at most 14 characters, NUL-terminated and
// NUL-padded. A NUL style means no tag. A tag is set when its style is a digit
// "0" to "7" and its text is not empty.
//
// Turning a field into its expression text and back needs the build-tag
// database of the code generator, which the model reaches only through the
// interface that the generator implements (model/buildtagdb.h).
#pragma once

class TBuildTag {
public:
    enum { StyleLookup = 1, StyleIfdef = 2, StyleInvert = 4 };
    enum { FieldSize = 16 };

    TBuildTag() { Clear(); }
    // A copy of a raw field (null: no tag).
    TBuildTag(const char* field) { Set(field); }
    TBuildTag(const TBuildTag& other) = default;
    TBuildTag& operator=(const TBuildTag& other) = default;

    operator const char*() const { return field; }

    void Clear();
    int IsClear() const { return field[0] == '\0'; }
    int IsSet() const { return IsSet(field); }
    // 1 when `field` is not null, its style is a digit "0" to "7" and its
    // text is not empty.
    static int IsSet(const char* field);

    char GetStyle() const { return field[0]; }
    void SetStyle(char style) { field[0] = style; }
    // The text after the style character.
    const char* GetValue() const { return field + 1; }
    // The room of the text, its terminator included.
    static int GetValueSize() { return FieldSize - 1; }

    // Copies at most 15 characters of a raw field and pads with NULs.
    void Set(const char* field);
    // The style and at most 14 characters of text.
    void Set(char style, const char* text);
    // The text, keeping the style bits and making the style a digit.
    void SetValue(const char* text);

    int IsLookup() const { return Bit(StyleLookup); }
    int IsIfdef() const { return Bit(StyleIfdef); }
    int IsInvert() const { return Bit(StyleInvert); }
    void SetLookup(int on) { SetBit(StyleLookup, on); }
    void SetIfdef(int on) { SetBit(StyleIfdef, on); }
    void SetInvert(int on) { SetBit(StyleInvert, on); }
    void ToggleInvert() { SetInvert(!IsInvert()); }

private:
    static int IsValidStyle(char style) { return style == '\0' || (style >= '0' && style <= '7'); }
    int Bit(int bit) const { return IsValidStyle(field[0]) && field[0] != '\0' && ((field[0] - '0') & bit) ? 1 : 0; }
    void SetBit(int bit, int on);

    char field[FieldSize];
};
