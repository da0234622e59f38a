/*
 * Steps through the arguments one at a time, keeping the current text, its kind and any value
 * attached with '='. Call next first; the other methods refer to the argument it read.
 */
#include "tools/cli/arguments.h"

#include "tools/cli/usage_error.h"

void usageError(const std::string& message) { throw UsageError(message + " (see --help)"); }

bool ArgumentReader::next() {
    if (position >= arguments.size()) return false;
    text = arguments[position++];
    attached.reset();
    option = !optionsEnded && text.size() >= 2 && text[0] == '-';
    if (option && text == "--") {
        // Everything after "--" is then read as an operand.
        optionsEnded = true;
        return next();
    }
    if (option && text.starts_with("--")) {
        if (const auto equals = text.find('='); equals != std::string::npos) {
            attached = text.substr(equals + 1);
            text = text.substr(0, equals);
        }
    }
    return true;
}

std::string ArgumentReader::value() {
    if (attached) return *attached;
    if (position >= arguments.size()) usageError(text + " needs a value");
    // Takes the next argument even if it starts with '-', so negative numbers work.
    return arguments[position++];
}

void ArgumentReader::noValue() const {
    if (attached) usageError(text + " takes no value");
}

void ArgumentReader::unknown() const {
    usageError("unknown option '" + text + (attached ? "=" + *attached : "") + "'");
}
