#pragma once

#include <string>
#include <string_view>

// The tool's text helpers. Texts are 8-bit; every comparison here is byte-exact and
// case-sensitive. A character set is given as a text: a byte belongs to the set when it
// occurs anywhere in it.

/// The path with the delimiter's first character at its end and runs of "\" or "/"
/// collapsed to one, except that a leading "//" or "\\" (a network path) stays.
std::string NormalizePath(std::string_view path, std::string_view delimiter);

/// Appends the bytes to the file (created when missing), opened and closed within the call.
/// Raises platform::InOutError with the system's error code.
void AppendToFile(std::string_view fileName, std::string_view text);

/// The text without leading and trailing bytes of code 0 to 32.
std::string TrimText(std::string_view text);

/// count copies of the character; empty for count <= 0.
std::string RepeatChar(char character, int count);

/// Every run of one repeated character that belongs to the set shrinks to one character.
std::string CollapseRepeats(std::string_view text, std::string_view set);

/// Maps each character of the source set to the target set's character at the same position
/// (the target padded with its last character). The target set must not be empty.
std::string TranslateChars(std::string_view text, std::string_view sourceSet,
                           std::string_view targetSet);

/// The text without the characters of the set.
std::string RemoveChars(std::string_view text, std::string_view set);

/// Replaces every non-overlapping occurrence of the pattern, left to right.
std::string ReplaceText(std::string_view text, std::string_view pattern,
                        std::string_view replacement);

/// Removes every non-overlapping occurrence of the pattern.
std::string RemoveText(std::string_view text, std::string_view pattern);

/// Field n (from 1) of the text, where every character of the delimiter set ends a field.
/// Empty when n < 1 or the text has fewer fields.
std::string ExtractField(std::string_view text, std::string_view delimiters, int n);

/// As ExtractField, without copying: a view into the text.
std::string_view extractFieldView(std::string_view text, std::string_view delimiters, int n);
