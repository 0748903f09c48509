/*
 * Writes each update-protocol call down as one text and then decides its answer. An override
 * formats its arguments and hands them, with a lambda that runs the base class's check, to Answer;
 * the calls that open or close a class, function or data item go through Move, which also changes
 * the state. Answer records first, then looks for a scripted failure, and asks the base class last
 * and only with state checks on. The recorded calls, the counts per operation and the scripted
 * failures are kept for the receiver's whole life, except that Clear empties the calls.
 */
#include "support/model/recording_receiver.h"

#include <istream>
#include <sstream>

#include "kernel/textblock.h"

namespace {

std::string Arg(const char* text)
{
    // A null pointer gives the bare word null and an empty text gives two quotes, so a test can
    // tell the two apart.
    return text ? "\"" + std::string(text) + "\"" : "null";
}
std::string Arg(int value)
{
    return std::to_string(value);
}
std::string Arg(unsigned value)
{
    return std::to_string(value);
}
std::string Arg(TTextBlock& text)
{
    std::ostringstream all;
    // Copies the whole stream at once. An empty block inserts nothing, which marks only this local
    // stream as failed, and the result is an empty text in quotes.
    all << text.GetInputStream().rdbuf();
    return "\"" + all.str() + "\"";
}

// The arguments joined by commas, in parentheses.
template <class... T> std::string Args(T&&... values)
{
    // Every Arg overload gives at least one character, so an empty `joined` can only mean that no
    // argument has been added yet. Args(1, "a", null text) gives (1,"a",null).
    std::string joined;
    ((joined += (joined.empty() ? "" : ",") + Arg(values)), ...);
    return "(" + joined + ")";
}

std::string Block(TTextBlock& text)
{
    return "{" + Arg(text) + "}";
}

}  // namespace

TRecordingReceiver::TRecordingReceiver(int checkState, unsigned style) : checkState(checkState)
{
    SetStyle(style);
}

std::vector<std::string> TRecordingReceiver::CallsBeforeEnd() const
{
    std::vector<std::string> before;
    for (const std::string& call : calls) {
        // Compares with the exact text that EndOfUpdate records, its name and "()". Calls that
        // come after an EndOfUpdate are kept as well.
        if (call != "EndOfUpdate()")
            before.push_back(call);
    }
    return before;
}

// Scripts add up and are tried in the order given: if two name the same operation and the same
// call, the first one's status is used.
void TRecordingReceiver::FailAt(const std::string& operation, int status, int nth)
{
    failures.push_back({operation, status, nth});
}

// The one place where calls are recorded and answered. The recording comes before any failure, so
// a refused call is in the list too.
template <class Check> int TRecordingReceiver::Answer(const char* operation, const std::string& args, Check check)
{
    calls.push_back(operation + args);
    // Counted per operation name from construction on. Clear does not reset the counts, so the
    // `nth` of FailAt counts calls made before a Clear as well. Both forms of Class share one
    // count.
    const int seen = ++counts[operation];
    // Scripted failures come before the state check, so they also work with checks off, and they
    // win over the status that a call in the wrong state would give.
    for (const ScriptedFailure& f : failures) {
        if (f.operation == operation && f.nth == seen)
            return Fail(f.status);
    }
    return checkState ? check() : 1;
}

template <class Check>
int TRecordingReceiver::Move(const char* operation, const std::string& args, STATE to, Check check)
{
    // The check inside Answer has to see the state from before the call, so the new state is set
    // only afterwards. A refused call leaves the state as it was: a failed Class does not put the
    // receiver into the class.
    if (!Answer(operation, args, check))
        return 0;
    SetState(to);
    return 1;
}

// The call in the lambda is qualified with the base class, which switches off virtual dispatch; a
// plain call would come back to the same override without end. The lambda holds references to the
// override's parameters, which is enough because it runs before the override returns.
#define ZRVN_RECORD(op, args, call) return Answer(#op, args, [&] { return TAbsUpdateEngine::call; })

int TRecordingReceiver::Access(ACCESS a)
{
    // Enumerations are cast to int so that they pick the int overload of Arg and appear as decimal
    // numbers.
    ZRVN_RECORD(Access, Args(int(a)), Access(a));
}
int TRecordingReceiver::ArchiveStatus(int h, int v)
{
    ZRVN_RECORD(ArchiveStatus, Args(h, v), ArchiveStatus(h, v));
}
int TRecordingReceiver::BaseClass(int v, const char* n, ACCESS a, const char* c, const char* t)
{
    ZRVN_RECORD(BaseClass, Args(v, n, int(a), c, t), BaseClass(v, n, a, c, t));
}
int TRecordingReceiver::BuildTag(const char* t)
{
    ZRVN_RECORD(BuildTag, Args(t), BuildTag(t));
}
int TRecordingReceiver::CallType(const char* t)
{
    ZRVN_RECORD(CallType, Args(t), CallType(t));
}
// Both overloads record the operation as "Class"; only the first argument tells them apart, a
// number for an id and a quoted text for a reference.
int TRecordingReceiver::Class(ULONG32 id, EXISTACTION e, NOEXISTACTION n, const char* name)
{
    return Move(
        "Class", Args(id, int(e), int(n), name), StateClass, [&] { return TAbsUpdateEngine::Class(id, e, n, name); });
}
int TRecordingReceiver::Class(const char* r, EXISTACTION e, NOEXISTACTION n)
{
    return Move("Class", Args(r, int(e), int(n)), StateClass, [&] { return TAbsUpdateEngine::Class(r, e, n); });
}
int TRecordingReceiver::ClassType(CLASSTYPE t)
{
    ZRVN_RECORD(ClassType, Args(int(t)), ClassType(t));
}
int TRecordingReceiver::Code(TTextBlock& b)
{
    // Text blocks use Block in place of Args, so the text stands in braces and not in parentheses.
    ZRVN_RECORD(Code, Block(b), Code(b));
}
int TRecordingReceiver::Comment(const char* t)
{
    ZRVN_RECORD(Comment, Args(t), Comment(t));
}
int TRecordingReceiver::Const(int on)
{
    ZRVN_RECORD(Const, Args(on), Const(on));
}
int TRecordingReceiver::CreateTime(LONG32 t)
{
    // The time is narrowed to int for the recorded text only; the base class gets the value
    // unchanged.
    ZRVN_RECORD(CreateTime, Args(int(t)), CreateTime(t));
}
int TRecordingReceiver::Creator(const char* u)
{
    ZRVN_RECORD(Creator, Args(u), Creator(u));
}
int TRecordingReceiver::CustomH0(TTextBlock& b)
{
    ZRVN_RECORD(CustomH0, Block(b), CustomH0(b));
}
int TRecordingReceiver::CustomH1(TTextBlock& b)
{
    ZRVN_RECORD(CustomH1, Block(b), CustomH1(b));
}
int TRecordingReceiver::CustomH2(TTextBlock& b)
{
    ZRVN_RECORD(CustomH2, Block(b), CustomH2(b));
}
int TRecordingReceiver::CustomH3(TTextBlock& b)
{
    ZRVN_RECORD(CustomH3, Block(b), CustomH3(b));
}
int TRecordingReceiver::CustomPrivate(TTextBlock& b)
{
    ZRVN_RECORD(CustomPrivate, Block(b), CustomPrivate(b));
}
int TRecordingReceiver::CustomProtected(TTextBlock& b)
{
    ZRVN_RECORD(CustomProtected, Block(b), CustomProtected(b));
}
int TRecordingReceiver::CustomPublic(TTextBlock& b)
{
    ZRVN_RECORD(CustomPublic, Block(b), CustomPublic(b));
}
int TRecordingReceiver::CustomS0(TTextBlock& b)
{
    ZRVN_RECORD(CustomS0, Block(b), CustomS0(b));
}
int TRecordingReceiver::CustomS1(TTextBlock& b)
{
    ZRVN_RECORD(CustomS1, Block(b), CustomS1(b));
}
int TRecordingReceiver::Data(ULONG32 id, int g, EXISTACTION e, NOEXISTACTION n)
{
    // Data and Function each have a state of their own, and the matching end call leads back to
    // StateClass, so items follow one another inside one class.
    return Move("Data", Args(id, g, int(e), int(n)), StateData, [&] { return TAbsUpdateEngine::Data(id, g, e, n); });
}
int TRecordingReceiver::Declare(int on)
{
    ZRVN_RECORD(Declare, Args(on), Declare(on));
}
int TRecordingReceiver::Define(int on)
{
    ZRVN_RECORD(Define, Args(on), Define(on));
}
int TRecordingReceiver::Description(TTextBlock& b)
{
    ZRVN_RECORD(Description, Block(b), Description(b));
}
int TRecordingReceiver::EndClass(TClassRecord* r)
{
    // Only whether a record was passed is written down. Its address would differ from run to run
    // and could not be compared with an expected text.
    return Move("EndClass", r ? "(record)" : "(null)", StateIdle, [&] { return TAbsUpdateEngine::EndClass(r); });
}
int TRecordingReceiver::EndData(TDataRecord* r)
{
    return Move("EndData", r ? "(record)" : "(null)", StateClass, [&] { return TAbsUpdateEngine::EndData(r); });
}
int TRecordingReceiver::EndFunction(TMemberRecord* r)
{
    return Move("EndFunction", r ? "(record)" : "(null)", StateClass, [&] { return TAbsUpdateEngine::EndFunction(r); });
}
int TRecordingReceiver::EndOfUpdate()
{
    // Counted before the answer is known, so an EndOfUpdate that fails is counted too. The count
    // is separate from the list of calls and stays after Clear.
    ++endOfUpdates;
    ZRVN_RECORD(EndOfUpdate, "()", EndOfUpdate());
}
int TRecordingReceiver::Exception(const char* n, const char* c, const char* t)
{
    ZRVN_RECORD(Exception, Args(n, c, t), Exception(n, c, t));
}
int TRecordingReceiver::Explicit(int on)
{
    ZRVN_RECORD(Explicit, Args(on), Explicit(on));
}
int TRecordingReceiver::ExternC(int on)
{
    ZRVN_RECORD(ExternC, Args(on), ExternC(on));
}
int TRecordingReceiver::FnType(FNTYPE t)
{
    ZRVN_RECORD(FnType, Args(int(t)), FnType(t));
}
int TRecordingReceiver::Friend(const char* n, const char* c, const char* t)
{
    ZRVN_RECORD(Friend, Args(n, c, t), Friend(n, c, t));
}
int TRecordingReceiver::Function(ULONG32 id, EXISTACTION e, NOEXISTACTION n)
{
    return Move(
        "Function", Args(id, int(e), int(n)), StateFunction, [&] { return TAbsUpdateEngine::Function(id, e, n); });
}
int TRecordingReceiver::Global(int on)
{
    ZRVN_RECORD(Global, Args(on), Global(on));
}
int TRecordingReceiver::HeaderFile(const char* n)
{
    ZRVN_RECORD(HeaderFile, Args(n), HeaderFile(n));
}
int TRecordingReceiver::History(TTextBlock& b)
{
    ZRVN_RECORD(History, Block(b), History(b));
}
int TRecordingReceiver::Include(const char* n, int s, int d, CONDSTYLE st, const char* c, const char* t)
{
    ZRVN_RECORD(Include, Args(n, s, d, int(st), c, t), Include(n, s, d, st, c, t));
}
int TRecordingReceiver::InitializerOverride(const char* n, const char* c, const char* t)
{
    ZRVN_RECORD(InitializerOverride, Args(n, c, t), InitializerOverride(n, c, t));
}
int TRecordingReceiver::InitializerParm(const char* n, const char* c, const char* t)
{
    ZRVN_RECORD(InitializerParm, Args(n, c, t), InitializerParm(n, c, t));
}
int TRecordingReceiver::Inline(int on)
{
    ZRVN_RECORD(Inline, Args(on), Inline(on));
}
int TRecordingReceiver::ItemDescription(TTextBlock& b)
{
    ZRVN_RECORD(ItemDescription, Block(b), ItemDescription(b));
}
int TRecordingReceiver::Keywords(const char* t)
{
    ZRVN_RECORD(Keywords, Args(t), Keywords(t));
}
int TRecordingReceiver::LockOwner(const char* u)
{
    ZRVN_RECORD(LockOwner, Args(u), LockOwner(u));
}
int TRecordingReceiver::LockStatus(LOCKSTATE s)
{
    ZRVN_RECORD(LockStatus, Args(int(s)), LockStatus(s));
}
int TRecordingReceiver::Message(const char* n, const char* c, const char* t)
{
    ZRVN_RECORD(Message, Args(n, c, t), Message(n, c, t));
}
int TRecordingReceiver::MFC(MFC_OPTION_TYPE o, ULONG32 v)
{
    ZRVN_RECORD(MFC, Args(int(o), v), MFC(o, v));
}
int TRecordingReceiver::Modifier(const char* t)
{
    ZRVN_RECORD(Modifier, Args(t), Modifier(t));
}
int TRecordingReceiver::ModifyTime(LONG32 t)
{
    ZRVN_RECORD(ModifyTime, Args(int(t)), ModifyTime(t));
}
int TRecordingReceiver::Name(const char* t)
{
    ZRVN_RECORD(Name, Args(t), Name(t));
}
int TRecordingReceiver::OWL(int u, int a)
{
    ZRVN_RECORD(OWL, Args(u, a), OWL(u, a));
}
int TRecordingReceiver::Owner(const char* u)
{
    ZRVN_RECORD(Owner, Args(u), Owner(u));
}
int TRecordingReceiver::Parm(const char* n, const char* c, const char* t)
{
    ZRVN_RECORD(Parm, Args(n, c, t), Parm(n, c, t));
}
int TRecordingReceiver::ReturnType(const char* t)
{
    ZRVN_RECORD(ReturnType, Args(t), ReturnType(t));
}
int TRecordingReceiver::SampleCode(TTextBlock& b)
{
    ZRVN_RECORD(SampleCode, Block(b), SampleCode(b));
}
int TRecordingReceiver::SourceFile(const char* n)
{
    ZRVN_RECORD(SourceFile, Args(n), SourceFile(n));
}
int TRecordingReceiver::SourceInclude(const char* n, int s, int d, CONDSTYLE st, const char* c, const char* t)
{
    ZRVN_RECORD(SourceInclude, Args(n, s, d, int(st), c, t), SourceInclude(n, s, d, st, c, t));
}
int TRecordingReceiver::Stage(STAGE s)
{
    ZRVN_RECORD(Stage, Args(int(s)), Stage(s));
}
int TRecordingReceiver::Static(int on)
{
    ZRVN_RECORD(Static, Args(on), Static(on));
}
int TRecordingReceiver::StaticInitializer(TTextBlock& b)
{
    ZRVN_RECORD(StaticInitializer, Block(b), StaticInitializer(b));
}
int TRecordingReceiver::TemplateParm(const char* n, const char* c, const char* t)
{
    ZRVN_RECORD(TemplateParm, Args(n, c, t), TemplateParm(n, c, t));
}
int TRecordingReceiver::UpdateTimestamp(const char* n)
{
    ZRVN_RECORD(UpdateTimestamp, Args(n), UpdateTimestamp(n));
}
