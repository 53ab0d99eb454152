// Pasted text and key sequences against the calculators: nothing crashes, a number read is
// finite and reads back from its own display, and no display ever grows without bound or
// shows a value that is not a number.
#include "tools/calculators/NumberText.h"
#include "tools/calculators/PocketCalculator.h"
#include "tools/calculators/SimpleCalculator.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace velm::tools;

// Aborts instead of throwing, so libFuzzer reports any failed check as a crash with the input that
// caused it.
void check(bool condition) {
    if (!condition)
        std::abort();
}

// Three decimal separators, one of them outside ASCII, so a display's character count and its byte
// count can differ.
const char* const kSeparators[] = {".", ",", "\u066b"};

// An Error state must show exactly "Error". Otherwise the value must be finite and must not print
// as infinity. Its length is held to the larger of precision and kMaxSignificantDigits plus 10
// characters; at precision 40, with a smaller kMaxSignificantDigits, that is 50.
void checkPocket(const PocketCalculator& calc) {
    if (calc.status() == PocketCalculator::Status::Error) {
        check(calc.displayText() == "Error");
        return;
    }
    check(std::isfinite(calc.displayValue()));
    check(calc.displayText().find("INF") == std::string::npos);
    check(characterCount(calc.displayText()) <=
          static_cast<std::size_t>(std::max(calc.precision(), kMaxSignificantDigits)) + 10);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Chosen once, so the parser, both calculators and the formatter all use the same separator
    // for the whole run.
    const std::string separator = kSeparators[input.ConsumeIntegralInRange(0, 2)];

    const std::string text = input.ConsumeRandomLengthString(64);
    if (const auto value = parseNumber(text, separator)) {
        check(std::isfinite(*value));
        // 17 significant digits are enough to reproduce any double exactly, so formatting and
        // parsing again must give back the same value.
        check(parseNumber(formatGeneral(*value, 17, separator), separator) == *value);
    }

    PocketCalculator pocket({separator, "$"});
    // Drawn from -5..40, so zero and negative precisions reach setPrecision too.
    pocket.setPrecision(input.ConsumeIntegralInRange(-5, 40));
    // Each paste takes up to 32 more bytes from the same input, so pasting shortens the key stream
    // that drives the loop.
    pocket.OnPaste = [&input] { return input.ConsumeRandomLengthString(32); };
    SimpleCalculator simple(separator);
    static const char kSimpleOps[] = "+-*/%=";

    while (input.remaining_bytes() > 0) {
        const auto byte = input.ConsumeIntegral<std::uint8_t>();
        // Remainders 0-2 are memory keys and 3-7 are key codes; byte 131 gives 131 % 8 = 3 and
        // processKey(65).
        switch (byte % 8) {
        case 0:
            pocket.memoryPlus();
            break;
        case 1:
            pocket.memoryStore();
            break;
        case 2:
            pocket.memoryRecall();
            break;
        default:
            pocket.processKey(byte >> 1);
            break;
        }
        checkPocket(pocket);

        // The same byte also drives the simple calculator, using its remainder by 6.
        switch (byte % 6) {
        case 0:
            simple.digit(byte % 10);
            break;
        case 1:
            simple.point();
            break;
        case 2:
            simple.negate();
            break;
        case 3:
            simple.back();
            break;
        case 4:
            // The operator comes from the higher bits: byte 40 gives 40 % 6 = 4 and (40 >> 3) % 6
            // = 5, which is '='.
            simple.calculate(kSimpleOps[(byte >> 3) % 6]);
            break;
        default:
            // Clearing only on bytes above 250 keeps it rare, so entries can build up toward their
            // length limit.
            if (byte > 250)
                simple.clear();
            break;
        }
        if (simple.status() != SimpleCalculator::Status::Error)
            check(characterCount(simple.displayText()) <= SimpleCalculator::kMaxEntryLength + 1);
    }
    return 0;
}
