// The MFC declarations that generated MFC and ClassWizard classes use, as
// small stand-ins for a syntax check.
#pragma once
#include "zrvn_stub.h"

#define afx_msg
// Lets MFC-style class declarations, runtime-class macros and message maps compile with empty
// classes and plain static data behind them. A DECLARE macro puts a static member into the class,
// and its IMPLEMENT macro or BEGIN/END pair defines that member outside, so both sides must name
// the same class. No message is dispatched here and no object is created by name.
typedef unsigned int UINT;
class CObject {
public:
    virtual ~CObject() {}
};
class CCmdTarget : public CObject {};
class CWnd : public CCmdTarget {};
class CDataExchange;
class CFieldExchange;
class CDialog : public CWnd {
protected:
    virtual void DoDataExchange(CDataExchange*) {}
};
class CString {};

// Leaves public access in force for whatever follows it in the class, and brings its own
// semicolon.
#define DECLARE_DYNAMIC(c)                                                                                             \
public:                                                                                                                \
    static int c##_Runtime;
#define DECLARE_DYNCREATE(c) DECLARE_DYNAMIC(c)
#define DECLARE_SERIAL(c) DECLARE_DYNAMIC(c)
// Taking sizeof of the base makes an undeclared or incomplete base class an error.
#define IMPLEMENT_DYNAMIC(c, b) int c::c##_Runtime = sizeof(b);
#define IMPLEMENT_DYNCREATE(c, b) IMPLEMENT_DYNAMIC(c, b)
#define IMPLEMENT_SERIAL(c, b, s) int c::c##_Runtime = sizeof(b) + (s);

struct AFX_MSGMAP_ENTRY {
    int message;
    void (*handler)();
};
#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP_ENTRY _messageEntries[];
#define BEGIN_MESSAGE_MAP(c, b) const AFX_MSGMAP_ENTRY c::_messageEntries[] = {
// The closing zero entry gives even an empty map one element; ON_WM_PAINT alone yields {15,
// nullptr}, {0, nullptr}.
#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        0, nullptr                                                                                                     \
    }                                                                                                                  \
    }                                                                                                                  \
    ;
#define ON_WM_PAINT() {15, nullptr},
#define ON_WM_SIZE() {5, nullptr},
// Neither argument reaches the expansion, so the entry compiles without a declared id or handler.
#define ON_COMMAND(id, f) {273, nullptr},
#define ID_FILE_OPEN 100
