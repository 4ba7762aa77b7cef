/*
 * Turns text into numbers and numbers into text under one set of rules. Val collects the part of a
 * text that reads as a number and lets Qt convert it, with 0 for whatever fails. The integer
 * conversions share one path: clampRound rounds through RoundHalfEven and clamps before it casts.
 * Format rounds on its own, halves away from zero, so the two roundings must not be exchanged.
 * Nothing is kept between calls.
 */
#include "platform/values/vbhelpers.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace vl::vb {

double Val(const QString &text)
{
    // Blanks go first, so "1 234" reads as 1234 and "- 5" as -5.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s.append(c);
    }
    // A lone "&" falls through to the decimal part, finds no digit there and gives 0.
    if (s.startsWith(QLatin1Char('&')) && s.size() > 1) {
        const QChar kind = s.at(1).toUpper();
        const int base = kind == QLatin1Char('H') ? 16 : (kind == QLatin1Char('O') ? 8 : 0);
        if (base == 0)
            return 0;
        qint64 v = 0;
        int i = 2;
        for (; i < s.size(); ++i) {
            const int d = s.at(i).isDigit() ? s.at(i).digitValue()
                                            : (base == 16 && QStringLiteral("abcdef").contains(s.at(i).toLower())
                                                   ? 10 + (s.at(i).toLower().unicode() - 'a')
                                                   : -1);
            // A digit too large for the base ends the number: "&O18" gives 1.
            if (d < 0 || d >= base)
                break;
            v = v * base + d;
            // Stopping beyond 32 bits keeps v from overflowing its 64 bits, however long the text
            // is.
            if (v > 0xFFFFFFFFLL)
                break;
        }
        // Hexadecimal and octal literals read as signed 32-bit values, as "&HFFFF" would in the old files.
        if (v > 0x7FFFFFFF && v <= 0xFFFFFFFFLL)
            v -= 0x100000000LL;
        // "&HFFFFFFFF" arrives here as 4294967295 - 4294967296 = -1, while "&HFFFF" stays 65535.
        return static_cast<double>(v);
    }
    int i = 0;
    QString num;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        num.append(s.at(i++));
    bool digits = false;
    // isDigit() also accepts the digits of other scripts; the test for ASCII ends the number
    // there.
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) {
        num.append(s.at(i++));
        digits = true;
    }
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        num.append(s.at(i++));
        while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) {
            num.append(s.at(i++));
            digits = true;
        }
    }
    // A sign or a point alone is no number, nor is an exponent without digits before it, such as
    // "E5".
    if (!digits)
        return 0;
    // The exponent is collected apart and joined only if it has a digit: "2E" gives 2, while "1D3"
    // becomes "1e3" and gives 1000.
    if (i < s.size() && (s.at(i).toUpper() == QLatin1Char('E') || s.at(i).toUpper() == QLatin1Char('D'))) {
        QString exp = QStringLiteral("e");
        int j = i + 1;
        if (j < s.size() && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-')))
            exp.append(s.at(j++));
        bool expDigits = false;
        while (j < s.size() && s.at(j).isDigit() && s.at(j).unicode() < 128) {
            exp.append(s.at(j++));
            expDigits = true;
        }
        if (expDigits)
            num.append(exp);
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0;
}

double RoundHalfEven(double x, int decimals)
{
    if (!std::isfinite(x))
        return x;
    // With one decimal, 0.25 scales to 2.5, rounds to 2 and comes back as 0.2.
    const double scale = std::pow(10.0, decimals);
    const double y = x * scale;
    const double r = std::nearbyint(y); // the default rounding mode rounds halves to even
    return r / scale;
}

namespace {
template <typename T>
T clampRound(double x)
{
    // NaN compares false with both limits and would reach the cast, so it is answered first.
    // Infinities clamp below.
    if (std::isnan(x))
        return 0;
    const double r = RoundHalfEven(x);
    // The limits are tested on the rounded value and before the cast, as casting a double that
    // does not fit is undefined. For qint16, 32767.5 rounds to 32768 and gives 32767.
    if (r <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (r >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}
} // namespace

qint32 CLng(double x)
{
    return clampRound<qint32>(x);
}

qint16 CInt(double x)
{
    return clampRound<qint16>(x);
}

QString Format(double value, const QString &mask)
{
    const QLocale loc;
    const QString group = loc.groupSeparator();
    const QString point = loc.decimalPoint();

    // Split the mask at its decimal point; "," between integer placeholders switches on grouping.
    const int dot = mask.indexOf(QLatin1Char('.'));
    const QString intMask = dot < 0 ? mask : mask.left(dot);
    const QString fracMask = dot < 0 ? QString() : mask.mid(dot + 1);
    // The first and last placeholders bound the number within the mask; -1 means that there is
    // none.
    const int firstPh = [&] {
        for (int i = 0; i < intMask.size(); ++i)
            if (intMask.at(i) == QLatin1Char('#') || intMask.at(i) == QLatin1Char('0'))
                return i;
        return -1;
    }();
    const int lastPh = [&] {
        for (int i = intMask.size() - 1; i >= 0; --i)
            if (intMask.at(i) == QLatin1Char('#') || intMask.at(i) == QLatin1Char('0'))
                return i;
        return -1;
    }();
    bool grouping = false;
    int intZeros = 0;
    for (int i = 0; i < intMask.size(); ++i) {
        const QChar c = intMask.at(i);
        // "#,##0" groups; the comma of "0," stands behind the last placeholder and does not, nor
        // is it copied to the result.
        if (c == QLatin1Char(',') && i > firstPh && i < lastPh)
            grouping = true;
        if (c == QLatin1Char('0'))
            ++intZeros;
    }
    int fracDigits = 0, fracZeros = 0;
    for (QChar c : fracMask) {
        if (c == QLatin1Char('#') || c == QLatin1Char('0'))
            ++fracDigits;
        // The last "0" fixes how many decimals stay: "0.0#" keeps at least one, "0.#0" keeps both.
        if (c == QLatin1Char('0'))
            fracZeros = fracDigits;
    }

    // Halves away from zero.
    const double scale = std::pow(10.0, fracDigits);
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    // -0.004 under "0.00" rounds to 0 and so shows no minus sign.
    const bool negative = value < 0 && rounded != 0;
    QString digits = QString::number(rounded, 'f', fracDigits);
    QString intDigits = digits.section(QLatin1Char('.'), 0, 0);
    QString fracDigitsText = fracDigits > 0 ? digits.section(QLatin1Char('.'), 1, 1) : QString();
    // A zero before the point is dropped, then padded back as far as the mask has "0": 0.5 keeps
    // its leading zero under "0.0" and loses it under "#.0".
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    while (intDigits.size() < intZeros)
        intDigits.prepend(QLatin1Char('0'));
    while (fracDigitsText.size() > fracZeros && fracDigitsText.endsWith(QLatin1Char('0')))
        fracDigitsText.chop(1);

    QString intText;
    if (grouping) {
        for (int i = 0; i < intDigits.size(); ++i) {
            // A separator goes where a multiple of three digits remains: in 1234567 before the 2
            // and before the 5. Padding zeros count as digits.
            if (i > 0 && (intDigits.size() - i) % 3 == 0)
                intText.append(group);
            intText.append(intDigits.at(i));
        }
    } else {
        intText = intDigits;
    }

    // Literal characters of the mask keep their place around the number.
    QString prefix, suffix;
    for (int i = 0; i < intMask.size(); ++i) {
        const QChar c = intMask.at(i);
        if (c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(','))
            continue;
        if (firstPh < 0 || i < firstPh)
            prefix.append(c);
        else
            suffix.append(c);
    }
    QString fracSuffix;
    for (QChar c : fracMask)
        if (c != QLatin1Char('#') && c != QLatin1Char('0'))
            fracSuffix.append(c);

    QString out = prefix;
    // The sign goes before the literals: -5 under "$0" gives "-$5".
    if (negative)
        out.prepend(QLatin1Char('-'));
    out.append(intText);
    if (dot >= 0)
        out.append(point);
    out.append(fracDigitsText);
    out.append(suffix);
    out.append(fracSuffix);
    return out;
}

QString LTrim(const QString &s)
{
    int i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString &s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString Trim(const QString &s)
{
    return RTrim(LTrim(s));
}

} // namespace vl::vb
