// The template catalogue of the template generator.
//
// Each template has a name, the path of its template file and a file-name
// pattern saying for which files it is offered. The catalogue is read from
// one section of a profile chain: the section that the profile map names for
// section number 5, one key per template, each value "path[, pattern]"
// (e.g. "Templates/class.h, *.h"). Patterns are wildcards matched against a
// file name by `TPathname::Match` (the file part and, when the pattern has
// one, the directory part, without regard to case).
//
// Failures follow the ESP protocol: status ESP_TEMPLATE_NOT_DEFINED "Template
// name not defined in .INI file" for an unknown name or an entry without a
// value, the statuses of the profile and of the pattern match
// (ESP_REGEX_SYNTAX for a malformed pattern) taken over unchanged.
#pragma once

#include <vector>

#include "kernel/esp.h"
#include "kernel/pathname.h"
#include "kernel/profile.h"
#include "kernel/string.h"
#include "kernel/vectors.h"

struct TTemplateInfo {
    String name;         // the profile key
    TPathname path;      // the template file, normalised
    String filePattern;  // the files the template applies to; may be empty

    TTemplateInfo() = default;
    explicit TTemplateInfo(const char* name) : name(name) {}
};

class TTemplateCache : public virtual ESP {
public:
    // The section number of the catalogue in the profile map.
    enum { TemplateSection = 5 };

    // The profile is not owned.
    explicit TTemplateCache(TProfile* profile) : profile(profile) {}
    virtual ~TTemplateCache() = default;
    TTemplateCache(const TTemplateCache&) = delete;
    TTemplateCache& operator=(const TTemplateCache&) = delete;

    // Appends the templates of the section, in key order; does not empty the
    // catalogue first. 0 with the failure recorded at the first entry that
    // cannot be read (those before it stay).
    int Load();
    // Empties the catalogue.
    void Flush() { templates.clear(); }

    // Copies the first template whose name equals `info.name` (case matters)
    // into `info`; status ESP_TEMPLATE_NOT_DEFINED with the name when there is
    // none.
    int GetTemplateInfo(TTemplateInfo& info);
    // Appends the names of the templates offered for `fileName` (all of them
    // for an empty name; for a named file those whose non-empty pattern
    // matches). An owning vector receives copies; a non-owning one points to
    // the catalogue's names, valid until the catalogue is flushed.
    int GetTemplateNames(TArgv& names, const char* fileName);
    // Reads one entry; either output may be null.
    int ReadTemplateInfo(const char* section, const char* key, TPathname* path, String* filePattern);

    int GetNumTemplates() const { return static_cast<int>(templates.size()); }

private:
    int GetTemplateSection(String& section);

    std::vector<TTemplateInfo> templates;
    TProfile* profile;
};
