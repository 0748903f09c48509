/*
 * Supplies the default bodies of the update operations, which act as a gate on calling order and
 * store nothing. Nearly all of them ignore their arguments and compare the receiver's current
 * state with the one the operation needs, through `InState` or `NotIdle`; a few accept any state.
 * A receiver's override can call the default first and apply the fact only when it answers
 * non-zero, as the text operations of `TUpdateEngine` do. The state is only read here, so an
 * override that opens or closes a class, function or data item has to move it with `SetState`
 * itself.
 */
#include "model/updateprotocol.h"

#include "kernel/status.h"

// Used for facts that a class, a member function and a data item all have, such as name,
// description and build tag. An override still has to look at the state to find out which of the
// three is meant.
int TAbsUpdateEngine::NotIdle()
{
    if (state == StateIdle)
        return Fail(ESP_WRONG_UPDATE_STATE);
    return 1;
}

// The match is exact, not nested: while a member function is open the state is `StateFunction`, so
// an operation wanting `StateClass` fails until the function has ended.
int TAbsUpdateEngine::InState(STATE wanted)
{
    if (state != wanted)
        return Fail(ESP_WRONG_UPDATE_STATE);
    return 1;
}

// No state is checked, so an override that touches the current member or data row must make sure
// itself that one is open.
int TAbsUpdateEngine::Access(ACCESS)
{
    return 1;
}

int TAbsUpdateEngine::ArchiveStatus(int, int)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::BaseClass(int, const char*, ACCESS, const char*, const char*)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::BuildTag(const char*)
{
    return NotIdle();
}

int TAbsUpdateEngine::CallType(const char*)
{
    return InState(StateFunction);
}

// Requiring idle keeps classes from nesting: a second `Class` before the first has ended answers
// 0.
int TAbsUpdateEngine::Class(ULONG32, EXISTACTION, NOEXISTACTION, const char*)
{
    return InState(StateIdle);
}

int TAbsUpdateEngine::Class(const char*, EXISTACTION, NOEXISTACTION)
{
    return InState(StateIdle);
}

int TAbsUpdateEngine::ClassType(CLASSTYPE)
{
    return InState(StateClass);
}

// The default lets the call through even when idle; `TUpdateEngine::Code` gets its restriction to
// functions from `UpdateText`.
int TAbsUpdateEngine::Code(TTextBlock&)
{
    return 1;
}

int TAbsUpdateEngine::Comment(const char*)
{
    return InState(StateData);
}

int TAbsUpdateEngine::Const(int)
{
    return InState(StateFunction);
}

int TAbsUpdateEngine::CreateTime(LONG32)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::Creator(const char*)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::CustomH0(TTextBlock&)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::CustomH1(TTextBlock&)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::CustomH2(TTextBlock&)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::CustomH3(TTextBlock&)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::CustomPrivate(TTextBlock&)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::CustomProtected(TTextBlock&)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::CustomPublic(TTextBlock&)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::CustomS0(TTextBlock&)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::CustomS1(TTextBlock&)
{
    return InState(StateClass);
}

// Members open only from `StateClass`, so a data item can't begin inside a function or inside
// another data item.
int TAbsUpdateEngine::Data(ULONG32, int, EXISTACTION, NOEXISTACTION)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::Declare(int)
{
    return InState(StateFunction);
}

int TAbsUpdateEngine::Define(int)
{
    return InState(StateFunction);
}

int TAbsUpdateEngine::Description(TTextBlock&)
{
    return NotIdle();
}

// Fails while a function or data item is still open, so members must be closed before their class.
int TAbsUpdateEngine::EndClass(TClassRecord*)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::EndData(TDataRecord*)
{
    return InState(StateData);
}

int TAbsUpdateEngine::EndFunction(TMemberRecord*)
{
    return InState(StateFunction);
}

int TAbsUpdateEngine::BeginOfUpdate()
{
    return 1;
}

int TAbsUpdateEngine::EndOfUpdate()
{
    return 1;
}

// The 0 here is an answer, not a failure: no status is set and the producer goes on to deliver the
// member.
int TAbsUpdateEngine::SkipsMember()
{
    return 0;
}

int TAbsUpdateEngine::Exception(const char*, const char*, const char*)
{
    return InState(StateFunction);
}

int TAbsUpdateEngine::Explicit(int)
{
    return InState(StateFunction);
}

int TAbsUpdateEngine::ExternC(int)
{
    return 1;
}

int TAbsUpdateEngine::FnType(FNTYPE)
{
    return InState(StateFunction);
}

int TAbsUpdateEngine::Friend(const char*, const char*, const char*)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::Function(ULONG32, EXISTACTION, NOEXISTACTION)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::Global(int)
{
    return InState(StateFunction);
}

int TAbsUpdateEngine::HeaderFile(const char*)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::History(TTextBlock&)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::Include(const char*, int, int, CONDSTYLE, const char*, const char*)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::InitializerOverride(const char*, const char*, const char*)
{
    return InState(StateFunction);
}

// Accepted in every state because the item it belongs to may be a base class, an initializer
// override or a data item, which arrive in different states.
int TAbsUpdateEngine::InitializerParm(const char*, const char*, const char*)
{
    return 1;
}

int TAbsUpdateEngine::Inline(int)
{
    return InState(StateFunction);
}

int TAbsUpdateEngine::ItemDescription(TTextBlock&)
{
    return 1;
}

int TAbsUpdateEngine::Keywords(const char*)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::LockOwner(const char*)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::LockStatus(LOCKSTATE)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::Message(const char*, const char*, const char*)
{
    return InState(StateFunction);
}

// The state needed depends on the option. With a member function open, `MfcKind` answers 1, while
// `MfcMessageMap` answers 0 because it concerns the class alone.
int TAbsUpdateEngine::MFC(MFC_OPTION_TYPE option, ULONG32)
{
    switch (option) {
    case MfcMessageMap:
    case MfcStdAfx:
        return InState(StateClass);
    case MfcKind:
    case MfcClassWizard:
        return NotIdle();
    }
    return 1;  // an option no receiver knows
}

int TAbsUpdateEngine::Modifier(const char*)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::ModifyTime(LONG32)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::Name(const char*)
{
    return NotIdle();
}

int TAbsUpdateEngine::OWL(int, int)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::Owner(const char*)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::Parm(const char*, const char*, const char*)
{
    return InState(StateFunction);
}

int TAbsUpdateEngine::ReturnType(const char*)
{
    return InState(StateFunction);
}

// Wider than what a receiver may support: `TUpdateEngine::SampleCode` refuses data items and idle
// on its own.
int TAbsUpdateEngine::SampleCode(TTextBlock&)
{
    return 1;
}

int TAbsUpdateEngine::SourceFile(const char*)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::SourceInclude(const char*, int, int, CONDSTYLE, const char*, const char*)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::Stage(STAGE)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::Static(int)
{
    return InState(StateData);
}

int TAbsUpdateEngine::StaticInitializer(TTextBlock&)
{
    return InState(StateData);
}

int TAbsUpdateEngine::TemplateParm(const char*, const char*, const char*)
{
    return InState(StateClass);
}

int TAbsUpdateEngine::UpdateTimestamp(const char*)
{
    return InState(StateClass);
}
