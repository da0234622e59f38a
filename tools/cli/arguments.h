// Walks a command line: options as "--name value" or "--name=value", "-" and everything not
// starting with '-' as operands, and "--" ending the options. Throws UsageError.
#pragma once

#include <optional>
#include <string>
#include <vector>

class ArgumentReader {
public:
    explicit ArgumentReader(std::vector<std::string> arguments) : arguments(std::move(arguments)) {}

    // Moves to the next argument; false at the end.
    bool next();
    bool isOption() const { return option; }
    // The option's name ("--set", "-h") or the operand.
    const std::string& current() const { return text; }

    // The option's value: attached with '=' or the next argument.
    std::string value();
    // Refuses a value attached to an option that takes none.
    void noValue() const;
    [[noreturn]] void unknown() const;

private:
    std::vector<std::string> arguments;
    std::size_t position = 0;
    bool optionsEnded = false;
    bool option = false;
    std::string text;
    std::optional<std::string> attached;
};

// Throws UsageError with MESSAGE and a pointer to --help.
[[noreturn]] void usageError(const std::string& message);
