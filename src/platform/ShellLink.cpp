#include "platform/ShellLink.h"

#include "platform/AtomicFileWriter.h"

#include <cstdint>
#include <string_view>

namespace velm::platform {

namespace {

// The characters that make a desktop launcher split, expand or redirect an unquoted argument.
constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";

// The Exec form of one argument: quoted when it holds a reserved character, with the four
// characters still special inside quotes escaped. "%" starts a field code, quoted or not.
std::string execArgument(std::string_view argument) {
    const bool quote = argument.find_first_of(kReservedInExec) != std::string_view::npos;
    std::string out;
    if (quote)
        out += '"';
    for (const char c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        else if (c == '%')
            out += '%';
        out += c;
    }
    if (quote)
        out += '"';
    return out;
}

// Every value of a desktop entry is read with these escapes undone first (the Exec quoting
// above comes after), and a raw line break would end the value.
std::string stringValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        switch (const char c = value[i]) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            // Readers drop blanks around "=".
            out += i == 0 ? "\\s" : " ";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string entryText(const ShellLink& link) {
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + stringValue(link.name) + "\n";
    text += "Exec=" + stringValue(execArgument(link.target)) + "\n";
    text += "Path=" + stringValue(link.workingDirectory) + "\n";
    if (!link.iconFile.empty())
        text += "Icon=" + stringValue(link.iconFile) + "\n";
    return text;
}

} // namespace

void saveShellLink(const ShellLink& link, const std::filesystem::path& file) {
    const std::string text = entryText(link);
    AtomicFileWriter writer(file.string());
    writer.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    writer.commit();
}

} // namespace velm::platform
