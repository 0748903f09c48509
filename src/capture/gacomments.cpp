// How the grammar's attribute objects take the comments that follow them:
// a line comment on the item's line, a description further indented below
// it, and the delivery of the comment proxy.
#include <cstring>

#include "capture/captureparser.h"
#include "capture/gaobjects.h"
#include "capture/symboltable.h"
#include "kernel/ascii.h"
#include "kernel/status.h"

namespace {

// Custom code with a line comment: the comment starts at this column.
constexpr int kLineCommentColumn = 40;

// The comment's text without its delimiters, trimmed.
String CommentText(const TTextRange& comment)
{
    const char* begin = comment.begin();
    const char* end = comment.end();
    if (comment.size() >= 2 && begin[1] == '/') {
        begin += 2;
    } else if (comment.size() >= 4) {
        begin += 2;
        end -= 2;
    }
    String text(begin, static_cast<unsigned>(end - begin));
    text.Trim(TrimBoth);
    return text;
}

}  // namespace

// ------------------------------------------------------------------ TGA_Object

int TGA_Object::OnObjectLine(const char* p) const
{
    if (lexerPos == nullptr || p < lexerPos)
        return 0;
    return std::memchr(lexerPos, '\n', static_cast<size_t>(p - lexerPos)) == nullptr;
}

int TGA_Object::Column(const char* p) const
{
    const TTextFileRange& input = table->GetInputTextRange();
    return input.GetCol(p, table->GetTabSize());
}

// Measured against the start of the module element, not against this object. The comment must
// start on a later line and strictly further right: with the element at column 5, a comment at
// column 5 is refused and one at column 6 passes.
int TGA_Object::IndentedBelowElement(const char* p) const
{
    const char* element = table->GetModuleElementPos();
    const TTextFileRange& input = table->GetInputTextRange();
    if (element == nullptr || !input.IsValidPos(element) || !input.IsValidPos(p) || element >= p)
        return 0;
    if (std::memchr(element, '\n', static_cast<size_t>(p - element)) == nullptr)
        return 0;
    return Column(p) > Column(element);
}

// Run once per comment. The first comment decides by its position: on the object's line, below and
// indented, or not this object's. While the object waits, a further comment either continues the
// first one or ends the waiting; in that case the texts are claimed before the new comment is
// collected.
int TGA_Object::AcceptComment(const TTextRange* range, int, int)
{
    if (commentState == kCommentClosed || range == nullptr || range->IsNull() || table == nullptr)
        return 0;
    if (commentState == kCommentOpen) {
        if (OnObjectLine(range->begin())) {
            commentState = kCommentOnLine;
            const String text = CommentText(*range);
            // A block comment running over several lines stays out of lineComment, but the state
            // is on-line all the same, so it can still be claimed as a description.
            if (text.Len() && text.Index('\n') < 0)
                lineComment = text;
        } else if (!lineCommentOnly && IndentedBelowElement(range->begin())) {
            commentState = kCommentBelow;
        } else {
            commentState = kCommentClosed;
        }
        return 0;
    }
    const TTextRange* first = table->FirstPendingDescription();
    if (first == nullptr) {
        commentState = kCommentClosed;
        return 0;
    }
    const TTextFileRange& input = table->GetInputTextRange();
    // Compared with the first collected comment, not with the previous one: if that started at
    // column 40, a comment at column 40 or 44 continues it and one at column 4 ends it.
    if (input.IsValidPos(first->begin()) && input.IsValidPos(range->begin()) &&
        Column(range->begin()) >= Column(first->begin())) {
        // A comment of several lines: a description, no line comment.
        lineComment = "";
        return 0;
    }
    TCaptureParser* parser = table->GetCaptureParser();
    // Closing the proxy destroys it, and its destructor delivers the comments. No member may be
    // touched after the call, hence the return ahead of Commit.
    if (parser != nullptr && parser->GetCommentProxy() == this) {
        parser->CloseCommentProxy();  // this object is gone now
        return 0;
    }
    Commit();
    commentState = kCommentClosed;
    return 0;
}

// Closes the object even when there is no line comment; after that GetDescription no longer takes
// what was collected. The pointer leads into lineComment and lasts only until that text changes or
// the object goes.
const char* TGA_Object::GetLineComment()
{
    if (IsCommentWaiting() && lineComment.Len() && table != nullptr)
        table->ResetDescription(0);
    if (commentState != kCommentClosed)
        commentState = kCommentClosed;
    return lineComment.Len() ? static_cast<const char*>(lineComment) : nullptr;
}

TRegisteredText TGA_Object::GetDescription()
{
    if (IsCommentWaiting() && table != nullptr) {
        if (description.IsNull())
            description = table->RegisterDescription(nullptr);
        else
            table->ResetDescription(1);
    }
    commentState = kCommentClosed;
    return description;
}

void TGA_Object::Commit()
{
    if (!IsCommentWaiting())
        return;
    // The line comment first: with one, what was collected below is dropped.
    const int hasLineComment = lineComment.Len() > 0;
    GetLineComment();
    if (!hasLineComment) {
        // GetLineComment has just closed the object; unless it is set waiting again,
        // GetDescription would leave the collected comments unclaimed.
        commentState = kCommentBelow;
        GetDescription();
    }
}

// ------------------------------------------------------------------ TGA_CommentProxy

TGA_CommentProxy::~TGA_CommentProxy()
{
    // Destruction is the delivery, so targets that are set must outlive the proxy.
    if (GetSymbolTable() != nullptr)
        Deliver();
}

void TGA_CommentProxy::Deliver()
{
    TCaptureSymbolTable* table = GetSymbolTable();
    if (customCode.Len()) {
        DeliverCustomCode();
        return;
    }
    if (directDescription && descriptionTarget != nullptr && descriptionTarget->IsNull()) {
        *descriptionTarget = table->RegisterDescription(nullptr);
        return;
    }
    if (DeliverLineComment())
        return;
    const TRegisteredText description = GetDescription();
    if (description.IsNull())
        return;
    if (descriptionTarget != nullptr) {
        table->SetItemDescription(*descriptionTarget, description);
    } else {
        table->LogInfo(ESP_UNUSED_DESCRIPTION, nullptr);
        table->LogDetail(description);
    }
}

// Three cases settle it: the target already holds the same text, the target is empty and takes the
// text, or it holds another text and there is no description target, so the comment is logged and
// dropped. Another text with a description target gives 0. The comment is peeked, not claimed, so
// that Deliver can still take it as a description.
int TGA_CommentProxy::DeliverLineComment()
{
    TCaptureSymbolTable* table = GetSymbolTable();
    const char* comment = PeekLineComment();
    if (lineCommentTarget == nullptr || comment == nullptr)
        return 0;
    if (*lineCommentTarget != nullptr && std::strcmp(*lineCommentTarget, comment) == 0) {
        table->ResetDescription(0);
        return 1;
    }
    if (*lineCommentTarget == nullptr) {
        *lineCommentTarget = table->RegisterName(comment);
        table->ResetDescription(0);
        return 1;
    }
    if (descriptionTarget == nullptr) {
        String quoted("\"");
        quoted << comment << "\"";
        table->LogInfo(ESP_LINE_COMMENT_IGNORED, quoted);
        table->ResetDescription(0);
        return 1;
    }
    return 0;
}

void TGA_CommentProxy::DeliverCustomCode()
{
    TCaptureSymbolTable* table = GetSymbolTable();
    String text(customCode);
    const char* comment = PeekLineComment();
    if (comment != nullptr) {
        // The comment is aligned at offset 40: a statement of 4 characters gets 36 blanks. From 39
        // characters on a tab separates the two, since padding would leave one blank or none.
        if (text.Len() >= kLineCommentColumn - 1) {
            text += "\t";
        } else {
            while (text.Len() < kLineCommentColumn)
                text += " ";
        }
        text << "// " << comment;
        table->ResetDescription(0);
    }
    table->AppendStatementCustomCode(text);
    if (comment == nullptr && IsCommentWaiting())
        table->MoveDescriptionToCustomCode(1);
    SetCommentState(kCommentClosed);
}
