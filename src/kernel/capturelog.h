// The text log of capture runs.
//
// The capture engine writes one entry line per problem it meets, a section
// label per source file, aligned detail lines and optional trace lines; the
// intake program shows the log and reads single lines back with
// `ParseLogEntry` (a double-click opens the entry's file at its line, or the
// help of its status number). The line layout is therefore an interface
// between the writer and that reader:
//
//   File: <path>                                  file-section label
//   Error 4101: /src/a.cpp(12): <message>: <diag> entry: severity, number,
//                                                 then the status as printed
//                                                 by the message library
//    <detail>                                     detail: one leading blank
//    Members:                 a                   detail column, label padded
//                             b                   to the label width
//   -Trace: <text>                                trace message
//
// Failures follow the ESP protocol: Open (ESP_CANT_OPEN_OUTPUT), Close
// (ESP_CLOSE_ERROR) and Delete (ESP_CANT_DELETE_FILE) record theirs; writing
// reports nothing, and a stream that failed simply stops writing. Every
// writing operation except the trace operations and Stream() does nothing
// while the log is not open. One log, one thread.
#pragma once

#include <fstream>
#include <functional>
#include <iosfwd>

#include "kernel/esp.h"
#include "kernel/pathname.h"
#include "kernel/string.h"

class TSystem;
class TTextRange;

class TCaptureLogfile : public virtual ESP {
public:
    // The enumerators carry a prefix: a plain `Error` would hide ESP::Error().
    enum SEVERITY_CODE { SEV_ERROR = 0, SEV_WARNING = 1, SEV_INFO = 2, SEV_TRACE = 3 };

    // Entries logged at each severity since Open, Delete or ResetStats.
    struct LOG_STATS {
        int errors;
        int warnings;
        int infos;
        int traces;
    };

    // One line of a log as ParseLogEntry reads it.
    struct LOG_ENTRY_ATTR {
        int isFile = 0;       // a file-section label
        int isItem = 0;       // an entry (begins with a severity name)
        int isDetail = 0;     // begins with a blank
        int isContinued = 0;  // begins with a tab
        int hasSeverity = 0;
        SEVERITY_CODE severity = SEV_ERROR;
        int number = 0;  // the status number of an entry
        int line = -1;   // the source line of an entry; -1 for other lines
        String file;
        String text;
    };

    // Writes the message text of a status as the message library prints it
    // (location, message text, diagnostic); 0 when the library cannot be
    // loaded. The system object installs the real one; until then every
    // entry carries the not-available text.
    using StatusPrinter = std::function<int(TSystem* system, std::ostream& out, ESP& status)>;
    // Installs the printer for every log of the process; returns the previous one.
    static StatusPrinter SetStatusPrinter(StatusPrinter printer);

    explicit TCaptureLogfile(TSystem* system = nullptr);
    // Closes an open file.
    virtual ~TCaptureLogfile();
    TCaptureLogfile(const TCaptureLogfile&) = delete;
    TCaptureLogfile& operator=(const TCaptureLogfile&) = delete;

    void SetName(const char* path);
    const char* GetName() const { return name.Path(); }

    // Opens the file for appending (created when missing) and clears the
    // counters. A log that is open is closed and opened again. Status
    // ESP_CANT_OPEN_OUTPUT.
    int Open();
    // Closes the file when open. Status ESP_CLOSE_ERROR when the stream shows
    // an error (a write or the close failed). 1 also when not open.
    int Close();
    // Closes when open, then deletes the file and clears the counters; on
    // failure the path's status (ESP_CANT_DELETE_FILE) is taken over.
    int Delete();
    int IsOpen() const { return isOpen; }

    void EnableTrace(int on) { traceEnabled = on; }
    int IsTraceEnabled() const { return traceEnabled; }

    void GetStats(LOG_STATS* out) const;
    void ResetStats();

    // The log's stream, for callers that write lines of their own.
    std::ostream& Stream() { return stream; }

    // Writes an entry line for the failure in `status`, clears that failure,
    // counts the entry and resets the detail column label.
    void LogItem(SEVERITY_CODE severity, ESP& status);
    // The same for failure `number` with a diagnostic and a location text.
    void LogItem(SEVERITY_CODE severity, int number, const char* diagnostic, const char* location);
    void LogError(ESP& status) { LogItem(SEV_ERROR, status); }
    void LogError(int number, const char* diagnostic, const char* location)
    {
        LogItem(SEV_ERROR, number, diagnostic, location);
    }
    void LogWarning(ESP& status) { LogItem(SEV_WARNING, status); }
    void LogWarning(int number, const char* diagnostic, const char* location)
    {
        LogItem(SEV_WARNING, number, diagnostic, location);
    }
    void LogInfo(ESP& status) { LogItem(SEV_INFO, status); }
    void LogInfo(int number, const char* diagnostic, const char* location)
    {
        LogItem(SEV_INFO, number, diagnostic, location);
    }

    // LogLabel of "File: " and the file name.
    void BeginFileSection(const char* file);
    // Writes the lines of text without prefix and resets the column label.
    void LogLabel(const char* text);
    // Writes the lines of text, each after one blank.
    void LogDetail(const char* text);
    void LogDetail(const TTextRange& text);
    // Writes one aligned detail line: the label column (shown when the label
    // changes or showLabel is set, else blanks) and the text.
    void LogDetailColumn(const char* text, const char* label = nullptr, int showLabel = 0);
    // Sets the column label (null: empty); a width of -1 stays as it is.
    void ResetDetailColumns(const char* label = nullptr, int indentWidth = -1, int labelWidth = -1);

    // Trace output, written only while trace is enabled (also when closed:
    // the stream then drops the lines).
    void TraceDivider();
    void TraceItem(const char* name, const char* text);
    void TraceItem(const char* name, int value);
    void TraceItem(const char* name, const TTextRange& text);
    void TraceMsg(const char* text);
    // printf-style; the text is cut at 4095 characters; no end of line is added.
    void TraceMsgf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Reads one line of a log into `attr` (other lines leave it unchanged, and
    // so does an entry whose status or line number is beyond 2147483647).
    // Always returns 1.
    static int ParseLogEntry(const char* line, LOG_ENTRY_ATTR& attr);

    // "Error", "Warning", "Info", "Trace" or "<Unknown severity>".
    static const char* SeverityName(int severity);

private:
    // Writes the text cut at line feeds, each piece after `prefix`.
    void WriteLines(const char* prefix, const char* text, const char* end);

    TSystem* system;
    TPathname name;
    std::ofstream stream;
    int isOpen;
    int traceEnabled;
    LOG_STATS stats;
    String columnLabel;
    int labelWidth;
    int indentWidth;
};
