#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

/// The parser of quorrel-cli: one subcommand per command, each with --help and -h, and
/// "help COMMAND" and --version on the program. Every usage error prints one message,
/// "quorrel-cli COMMAND: ..." (or "quorrel-cli: ..." before a command is known), and gives
/// the exit code UsageError.
class CommandLine {
public:
    static constexpr int UsageError = 2;

    CommandLine(std::ostream& out, std::ostream& err);

    /// A command: the subcommand on which it declares its options, and what runs once they
    /// are parsed, which returns the exit code.
    CLI::App& add(const std::string& name, const std::string& description,
                  std::function<int()> run);

    std::ostream& out() const noexcept { return out_; }
    std::ostream& err() const noexcept { return err_; }

    /// Parses the arguments after the program's name and runs the command they choose.
    int run(const std::vector<std::string>& args);

    /// A usage error that a command finds in its parsed options: the message on err, then a
    /// pointer to the command's help; returns UsageError.
    int usageError(std::string_view command, std::string_view message) const;

    /// The check of an option that names a path: a path with a character that the tool's
    /// paths take for a separator ("\\" on POSIX) would name another file, and is refused.
    static CLI::Validator nameablePath();

private:
    int help(const std::vector<std::string>& topics);

    CLI::App app_;
    std::ostream& out_;
    std::ostream& err_;
    std::vector<std::pair<CLI::App*, std::function<int()>>> commands_;
    std::vector<std::string> helpTopics_;
};
