// A team's alias as the user's profile holds it ("Name=<value>", written by
// the configuration utility or by hand), read as the programs read it and
// checked as every program checks a server alias before it opens it
// (daorepo/repokind.h).
//
// The input is the alias's value: "database folder[,shared folder[,comment]]",
// where the database folder may be a libpq connection string.
//
// Promises: the check answers 1, or 0 with the status "invalid input"; an
// alias it accepts gives libpq no password, read by libpq's own parser; the
// same connection string with a password added (as a setting, or in a URI's
// user part) is refused whenever libpq reads it, and so is one that libpq
// cannot read for a blank in the password; a refusal's text holds no control
// character and never the password. Points the seeds reach: a
// server alias accepted, a password refused, a string libpq cannot read
// refused.
#include <cstdint>
#include <cstring>
#include <string>

#include <libpq-fe.h>

#include "daorepo/repokind.h"
#include "kernel/dbalias.h"
#include "kernel/esp.h"
#include "kernel/status.h"
#include "support/fuzzsupport.h"

namespace {

TFuzzPoint accepted("a server alias is accepted");
TFuzzPoint passwordRefused("a password is refused");
TFuzzPoint unreadableRefused("a string libpq cannot read is refused");

const char kSecret[] = "Zq7secretVx";

// Whether libpq reads `connect`, and with a non-empty password.
bool LibpqReads(const std::string& connect, bool& password)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connect.c_str(), &error);
    PQfreemem(error);
    if (options == nullptr)
        return false;
    password = false;
    for (PQconninfoOption* option = options; option->keyword != nullptr; ++option)
        if (std::strcmp(option->keyword, "password") == 0 && option->val != nullptr && option->val[0] != '\0')
            password = true;
    PQconninfoFree(options);
    return true;
}

// The check of `connect`; with `secret`, the password kSecret was added to
// it, which a refusal must not show.
int Check(const std::string& connect, ESP& status, bool secret = false)
{
    const int ok = ZrvnCheckServerConnect(connect.c_str(), status);
    FUZZ_CHECK(ok == 1 || (ok == 0 && status.Status() == ESP_INVALID_INPUT), "accepted, or refused as invalid input");
    if (ok == 0) {
        const std::string why = status.DiagMsg() ? status.DiagMsg() : "";
        for (char c : why)
            FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "a refusal's text holds no control");
        FUZZ_CHECK(!secret || why.find(kSecret) == std::string::npos, "a refusal never shows the password");
    }
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string value(reinterpret_cast<const char*>(data), size);
    if (value.find('\0') != std::string::npos)
        return 0;
    TDbAlias alias;
    alias.strName = "Team";
    alias.ParseProperties(value.c_str());
    if (!alias.NamesServer())
        return 0;
    const std::string connect(alias.strDatabaseDir.C_Str());

    ESP status;
    bool password = false;
    const bool read = LibpqReads(connect, password);
    if (Check(connect, status) == 1) {
        FUZZ_CHECK(read && !password, "an accepted alias gives libpq no password");
        accepted.Reach();
    } else {
        passwordRefused.ReachIf(read && password);
        unreadableRefused.ReachIf(!read);
    }
    if (!read)
        return 0;

    // A password added to a string libpq reads is always refused.
    const bool uri = connect.compare(0, 13, "postgresql://") == 0 || connect.compare(0, 11, "postgres://") == 0;
    std::string withPassword;
    if (uri) {
        const std::size_t start = connect.find("://") + 3;
        withPassword = connect.substr(0, start) + "team:" + kSecret + "@" + connect.substr(start);
    } else {
        withPassword = connect + " password=" + kSecret;
    }
    bool added = false;
    if (LibpqReads(withPassword, added) && added) {
        ESP refused;
        FUZZ_CHECK(Check(withPassword, refused, true) == 0, "a password added is refused");
    }
    // A password setting libpq cannot read (a blank in its value) is refused
    // without its words repeated.
    if (!uri) {
        ESP refused;
        FUZZ_CHECK(
            Check(connect + " password=" + kSecret + " " + kSecret, refused, true) == 0, "an unreadable one too");
    }
    return 0;
}
