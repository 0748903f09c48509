#include "codegen/cppparmlist.h"

#include <cstring>
#include <vector>

#include "model/declnorm.h"

namespace {

bool EndsWithComma(const String& text)
{
    return text.Len() > 0 && text.Char(text.Len() - 1) == ',';
}

// A row's text in a definition: without its default value, the comma kept.
String WithoutDefault(const String& text)
{
    const int index = GetInitializerIndex(text);
    if (index < 0)
        return text;
    String cut(static_cast<const char*>(text), static_cast<unsigned>(index));
    cut.Trim(TrimBoth, 0);
    if (EndsWithComma(text))
        cut += ',';
    return cut;
}

// A row's text without the '$' that may mark its name, as in a data
// declaration ('CDC* $pDC'): the marker is the repository's, and a body
// that uses the name must find it in the C++.
String WithoutNameMarker(const char* stored)
{
    String text(stored);
    const int marker = GetSDDSMarkerIndex(text);
    if (marker >= 0)
        text.Delete(marker, 1);
    return text;
}

// The texts of the rows: a stored final comma goes, and the rows that the
// plan ends with a separator get one.
std::vector<String> CommaPass(const TDataRecordVector& rows, int starForm, const std::vector<TListSeparator>& plan)
{
    const int n = rows.GetSize();
    std::vector<String> texts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const bool after = plan[static_cast<size_t>(i)].after;
        String text = WithoutNameMarker(rows[i].szName);
        if (starForm && (after || i == n - 1) && text.Char(0) == '*') {
            text.Delete(0, 1);
            if (text == "none")
                text = "throw()";
        }
        if (EndsWithComma(text))
            text.Delete(text.Len() - 1, 1);
        if (after)
            text += ',';
        texts[static_cast<size_t>(i)] = text;
    }
    return texts;
}

}  // namespace

int TCppEngine::GenParmList(const char* prefix, ULONG32 firstRow, int indent, int declaration, const char* close,
    const char* lineComment, int starForm, int oneLine, int describe)
{
    const bool hasPrefix = prefix != nullptr && *prefix != '\0';
    if (close == nullptr)
        close = ")";
    if (hasPrefix)
        SyncOut() << prefix;
    if (firstRow == 0) {
        if (Options->VoidParmList)
            SyncOut() << "void";
        SyncOut() << close;
        return GenLineComment(lineComment);
    }
    // "(" ends the owner's line and every row follows on a line of its own.
    if (!oneLine && (hasPrefix || (lineComment != nullptr && *lineComment != '\0')))
        GenLineComment(lineComment);

    TDataRecordVector rows;
    if (!Database().LoadDataList(0, firstRow, rows, 0))
        return TheFailure(Database());
    std::vector<const char*> tags;
    for (int i = 0; i < rows.GetSize(); ++i)
        tags.push_back(rows[i].szBuildTag);
    const std::vector<TListSeparator> plan = PlanListSeparators(tags);
    const std::vector<String> texts = CommaPass(rows, starForm, plan);

    const int n = rows.GetSize();
    for (int i = 0; i < n; ++i) {
        const TDataRecord& row = rows[i];
        const bool last = i == n - 1;
        if (!BeginTag(row.szBuildTag))
            return 0;
        const String start = GenListSeparator(plan[static_cast<size_t>(i)], tags, nullptr, indent);
        if (Error())
            return 0;
        if (!oneLine) {
            if (Switch(CMT_DATA_DESCRIPTIONS) && describe && !GenCommentBlock(row.iidComment, indent, 1, 1))
                return 0;
            GenIndent(indent);
        }
        const String& text = texts[static_cast<size_t>(i)];
        SyncOut() << start << (declaration ? text : WithoutDefault(text));
        if (!last) {
            if (!oneLine)
                GenLineComment(row.szLineComment);
            EndTag(row.szBuildTag);
        } else {
            GenLastParmRowEnd(row, close, indent, oneLine);
        }
    }
    return 1;
}

void TCppEngine::GenLastParmRowEnd(const TDataRecord& row, const char* close, int indent, int oneLine)
{
    if (TBuildTag::IsSet(row.szBuildTag)) {
        // The close text stands on its own line after the "#endif".
        if (!oneLine)
            GenLineComment(row.szLineComment);
        else
            EndOpenLine();
        EndTag(row.szBuildTag);
        if (*close != '\0') {
            if (!oneLine)
                GenIndent(indent);
            else
                EndOpenLine();
            SyncOut() << close;
            EndLine();
        }
    } else {
        SyncOut() << close;
        if (!oneLine)
            GenLineComment(row.szLineComment);
        else
            EndOpenLine();
        EndTag(row.szBuildTag);
    }
}
