#include "core/shared/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace Numbers {
namespace {

constexpr double largest = std::numeric_limits<double>::max();
// More places than a double can fill with meaning; also keeps a stray
// "Places" value such as 1000000000 from building a huge text.
constexpr int maxDecimals = 30;

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Walks a text while skipping blanks, tabs and line feeds wherever they are.
class Reader
{
public:
    explicit Reader(const QString &text) : m_text(text) { skip(); }
    QChar peek() const { return m_pos < m_text.size() ? m_text.at(m_pos) : QChar(); }
    void next()
    {
        ++m_pos;
        skip();
    }

private:
    void skip()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c != u' ' && c != u'\t' && c != u'\n')
                break;
            ++m_pos;
        }
    }
    const QString &m_text;
    qsizetype m_pos = 0;
};

// Reads "digits[.digits]" (at least one digit somewhere) into `out`.
bool readMantissa(Reader &r, std::string &out)
{
    bool digits = false;
    bool point = false;
    for (QChar c = r.peek();; c = r.peek()) {
        if (isDigit(c))
            digits = true;
        else if (c != u'.' || point)
            break;
        else
            point = true;
        out += char(c.unicode());
        r.next();
    }
    return digits;
}

// Reads "e[sign]digits" into `out`; nothing when no digit follows the sign.
void readExponent(Reader &r, std::string &out)
{
    if (r.peek() != u'e' && r.peek() != u'E')
        return;
    std::string exp = "e";
    r.next();
    if (r.peek() == u'+' || r.peek() == u'-') {
        exp += char(r.peek().unicode());
        r.next();
    }
    if (!isDigit(r.peek()))
        return;
    while (isDigit(r.peek())) {
        exp += char(r.peek().unicode());
        r.next();
    }
    out += exp;
}

// For a text that from_chars found out of range: whether it is too large
// (rather than too small). Compares the decimal magnitude with zero.
bool tooLarge(const std::string &s)
{
    const std::size_t e = s.find('e');
    const std::string mant = s.substr(0, e);
    const std::size_t first = mant.find_first_not_of("-0.");
    const std::size_t point = std::min(mant.find('.'), mant.size());
    long long magnitude = first < point ? static_cast<long long>(point - first) - 1
                                         : static_cast<long long>(point) - static_cast<long long>(first);
    if (e != std::string::npos) {
        const bool negative = s[e + 1] == '-';
        long long exp = 0;
        for (std::size_t i = e + 1; i < s.size(); ++i)
            if (s[i] >= '0' && s[i] <= '9')
                exp = std::min(exp * 10 + (s[i] - '0'), 1000000LL);
        magnitude += negative ? -exp : exp;
    }
    return magnitude > 0;
}

double parse(const std::string &s)
{
    double value = 0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (!tooLarge(s))
            return 0.0;
        value = s[0] == '-' ? -largest : largest;
    }
    return value + 0.0; // no negative zero
}

// Saturates infinities and drops NaN so that every text stays a number.
double finite(double value)
{
    if (std::isnan(value))
        return 0.0;
    return std::clamp(value, -largest, largest);
}

// A value split into its sign, its decimal digits (first one not 0) and the
// power of ten of the first digit.
struct Decimal
{
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Fifteen significant digits, as a calculator shows the number.
Decimal decompose(double value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr);
    Decimal d;
    d.negative = text[0] == '-';
    const std::size_t e = text.find('e');
    for (std::size_t i = d.negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.')
            d.digits += text[i];
    d.exponent = std::stoi(text.substr(e + 1));
    return d;
}

QString plainShort(const std::string &digits, int exponent)
{
    std::string out;
    if (exponent < 0) {
        out = "." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else {
        const std::size_t whole = std::size_t(exponent) + 1;
        out = digits.substr(0, whole) + std::string(whole - std::min(whole, digits.size()), '0');
        if (digits.size() > whole)
            out += "." + digits.substr(whole);
    }
    return QString::fromLatin1(out.c_str());
}

QString exponentShort(const std::string &digits, int exponent)
{
    std::string out = digits.substr(0, 1);
    if (digits.size() > 1)
        out += "." + digits.substr(1);
    const std::string exp = std::to_string(std::abs(exponent));
    out += std::string(exponent < 0 ? "E-" : "E+") + (exp.size() < 2 ? "0" : "") + exp;
    return QString::fromLatin1(out.c_str());
}

// Adds one to the last digit of a digit string, carrying to the left.
void increment(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

double leadingNumber(const QString &text)
{
    Reader r(text);
    std::string s;
    if (r.peek() == u'+' || r.peek() == u'-') {
        if (r.peek() == u'-')
            s += '-';
        r.next();
    }
    if (!readMantissa(r, s))
        return 0.0;
    readExponent(r, s);
    return parse(s);
}

QString shortText(double value)
{
    value = finite(value);
    if (value == 0)
        return QStringLiteral("0");
    Decimal d = decompose(value);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    const QString text = d.exponent < -4 || d.exponent >= 15 ? exponentShort(d.digits, d.exponent)
                                                             : plainShort(d.digits, d.exponent);
    return d.negative ? QLatin1Char('-') + text : text;
}

QString fixed(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, maxDecimals);
    const Decimal d = decompose(finite(value));
    const auto digitAt = [&d](int place) {
        const long long i = (long long)d.exponent - place;
        return i >= 0 && i < (long long)d.digits.size() ? d.digits[std::size_t(i)] : '0';
    };
    std::string out;
    for (int place = std::max(d.exponent, 0); place >= -decimals; --place)
        out += digitAt(place);
    if (digitAt(-decimals - 1) >= '5')
        increment(out);
    std::string whole = out.substr(0, out.size() - std::size_t(decimals));
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    const std::string text = whole + "." + out.substr(out.size() - std::size_t(decimals));
    const bool zero = out.find_first_not_of('0') == std::string::npos;
    return QString::fromLatin1(((d.negative && !zero) ? "-" + text : text).c_str());
}

long long roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9.2e18; // inside the range of long long
    if (std::abs(value) >= limit)
        return value < 0 ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    const double below = std::floor(value);
    const double rest = value - below; // exact for doubles
    double result = below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0))
        result = below + 1;
    return (long long)result;
}

} // namespace Numbers
