/*
 * Compiles a pattern with TRE, runs it on one text and frees it again, so no compiled pattern is
 * kept between calls. The login and profile-name tests each pass a single anchored pattern through
 * Matches, while the e-mail test splits the address and combines length checks with several
 * patterns. A pattern that does not compile matches nothing, and neither does an unset text.
 */
#include "engine/core/Validators.h"

#include <tre/tre.h>

#include <cstdio>

namespace Vesk {
namespace {

const char kLoginPattern[] = "^[a-zA-Z0-9._-]{3,20}$";
// A backslash is an ordinary character inside a POSIX bracket, so this bars the space, <, >, / and
// the backslash itself.
const char kProfileNamePattern[] = "^[^ <>/\\]{1,20}$";
// Letters, digits, dots and hyphens ("my-domain.com"); no backslash.
const char kDomainPattern[] = "^[A-Za-z0-9.-]+$";
const char kTwoDotsPattern[] = "\\.\\.";
const char kLocalUnquotedPattern[] = "^(\\\\.|[A-Za-z0-9!#%&`_=\\/$'*+?^{}|~.-])+$";
const char kLocalQuotedPattern[] = "^\"(\\\\\"|[^\"])+\"$";

}  // namespace

Regex::Regex(const char* pattern, int compileFlags)
{
    auto* compiled = new regex_t;
    // Only a compiled record may go to tre_regfree, so a failed one is deleted at once and
    // m_compiled stays null, which Match answers with false.
    if (tre_regcomp(compiled, pattern, compileFlags) == REG_OK) {
        m_compiled = compiled;
    } else {
        delete compiled;
    }
}

Regex::~Regex()
{
    if (m_compiled) {
        tre_regfree(static_cast<regex_t*>(m_compiled));
        delete static_cast<regex_t*>(m_compiled);
    }
}

bool Regex::Match(const char* text, int matchFlags) const
{
    if (!m_compiled || !text) return false;
    regmatch_t matches[10];
    int result = tre_regexec(static_cast<const regex_t*>(m_compiled), text, 10, matches, matchFlags);
    if (result == REG_OK) return true;
    char message[256];
    tre_regerror(result, static_cast<const regex_t*>(m_compiled), message, 255);
    message[255] = 0;
    std::printf("error: %s\n", message);
    return false;
}

bool Matches(const String& text, const char* pattern, int compileFlags)
{
    if (!text.IsSet()) return false;
    Regex regex(pattern, compileFlags);
    return regex.Match(text.CStr(), 0);
}

bool IsValidLogin(const String& text) { return Matches(text, kLoginPattern, kRegexExtended); }

bool IsValidProfileName(const String& text) { return Matches(text, kProfileNamePattern, kRegexExtended); }

bool IsValidEmail(const String& text)
{
    if (!text.IsSet()) return false;
    // Splitting at the last '@' lets a quoted local part contain one: "a@b"@c.com gives the local
    // part "a@b" and the domain c.com.
    int at = text.LastIndexOf('@');
    if (at < 0) return false;
    String local = text.Substring(0, at);
    String domain = text.Substring(at + 1);
    if (local.Length() < 1 || local.Length() > 64) return false;
    if (domain.Length() < 1 || domain.Length() > 255) return false;
    // The length checks above guarantee a first and a last character here.
    if (local.CharAt(0) == '.' || local.CharAt(local.Length() - 1) == '.') return false;
    if (Matches(local, kTwoDotsPattern, kRegexExtended)) return false;
    if (!Matches(domain, kDomainPattern, kRegexExtended)) return false;
    if (Matches(domain, kTwoDotsPattern, kRegexExtended)) return false;
    String unescaped = local;
    // Removes each pair of backslashes, an escaped backslash, so that one still left escapes the
    // character after it.
    unescaped.ReplaceAll("\\\\", "");
    if (Matches(unescaped, kLocalUnquotedPattern, kRegexExtended)) return true;
    return Matches(unescaped, kLocalQuotedPattern, kRegexExtended);
}

}  // namespace Vesk
