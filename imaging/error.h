#pragma once
// The one error type of the core: a message text in UTF-8, shown to the user
// as it stands (message box or standard error).
//
// An error made from a printf-style template and its arguments remembers
// both, so that a front end can show the same message in another language:
// Reformat writes the remembered arguments into a translated template.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Marks a message template of the core for the window's translations; the
// text stays exactly as written. The templates are in imaging/messages.h, at
// namespace scope in `vestrin`, which is the context the window looks them up
// in.
#define VESTRIN_MESSAGE(text) text

namespace vestrin {

namespace message_detail {

// One argument of a message template, kept in every form a printf
// conversion can take it in.
struct Argument {
  enum class Kind : std::uint8_t { kSigned, kUnsigned, kFloat, kText };
  Kind kind = Kind::kText;
  long long asSigned = 0;             // the value as its own type's signed form
  unsigned long long asUnsigned = 0;  // ... and as its unsigned form
  double asFloat = 0;
  std::string text;
};

template <typename T>
Argument ToArgument(const T& value) {
  Argument argument;
  if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    argument.text = std::string(value);
  } else if constexpr (std::is_array_v<T>) {
    argument.text = std::string(std::string_view(value));
  } else if constexpr (std::is_pointer_v<T>) {
    static_assert(std::is_convertible_v<T, const char*>, "a message argument is a number or a text");
    argument.text = value == nullptr ? std::string("(null)") : std::string(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    argument.kind = Argument::Kind::kSigned;
    argument.asSigned = value ? 1 : 0;
    argument.asUnsigned = value ? 1 : 0;
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    using Integer =
        typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    const auto integer = static_cast<Integer>(value);
    argument.kind = std::is_signed_v<Integer> ? Argument::Kind::kSigned : Argument::Kind::kUnsigned;
    argument.asSigned = static_cast<long long>(static_cast<std::make_signed_t<Integer>>(integer));
    argument.asUnsigned = static_cast<unsigned long long>(static_cast<std::make_unsigned_t<Integer>>(integer));
  } else {
    static_assert(std::is_floating_point_v<T>, "a message argument is a number or a text");
    argument.kind = Argument::Kind::kFloat;
    argument.asFloat = static_cast<double>(value);
  }
  return argument;
}

// The message and each conversion's formatted text.
struct Formatted {
  std::string text;
  std::vector<std::string> pieces;
};

Formatted FormatTemplate(std::string_view messageTemplate, const std::vector<Argument>& arguments);

}  // namespace message_detail

// The printf conversions of a template in order, each as written ("%d",
// "%.2X", "%lld"); "%%" is plain text, not a conversion. None when a "%"
// starts something that is not a conversion this code writes (a "*" width,
// a "$" position, "%n", a template that ends in "%").
std::optional<std::vector<std::string>> PrintfConversions(std::string_view messageTemplate);

class Error : public std::runtime_error {
 public:
  // A message that is its own text: no template, no arguments.
  explicit Error(const std::string& message);
  explicit Error(const char* message);

  // The message `messageTemplate` with `arguments` written into its printf
  // conversions in order, exactly as printf would write them. A conversion
  // that does not fit its argument (or an argument without a conversion)
  // writes the argument in its plain form; nothing is ever read from where
  // there is no argument.
  template <typename First, typename... Rest>
  Error(const char* messageTemplate, const First& first, const Rest&... rest)
      : Error(messageTemplate, std::vector<message_detail::Argument>{message_detail::ToArgument(first),
                                                                     message_detail::ToArgument(rest)...}) {}

  // The template the message was made from; for a message without
  // arguments, the message itself.
  const std::string& Template() const { return detail_->messageTemplate; }
  bool HasArguments() const { return detail_->hasArguments; }

  // The same message written with another template, for instance the
  // template in another language. The other template must have exactly the
  // conversions of this one, in the same order; otherwise, and for a message
  // without arguments, the result is `otherTemplate` only when neither has
  // conversions, and this message's own text in every other case.
  std::string Reformat(std::string_view otherTemplate) const;

  // This message followed by ": " and `reason`, a text no translation
  // changes (the system's words for a failed call): Reformat keeps it after
  // the message in every language. An empty reason adds nothing.
  Error WithReason(const std::string& reason) const;

 private:
  Error(const char* messageTemplate, const std::vector<message_detail::Argument>& arguments);
  Error(std::string messageTemplate, message_detail::Formatted formatted);

  struct Detail {
    std::string messageTemplate;
    std::vector<std::string> pieces;
    bool hasArguments = false;
    std::string reason;
  };
  Error(const std::string& text, std::shared_ptr<const Detail> detail);
  // Shared, so that copying the error (as throwing does) cannot fail.
  std::shared_ptr<const Detail> detail_;
};

// printf-style formatting into a std::string.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* fmt, ...);

// A file message (kCannotWriteFile and its kind) with the file name in
// place of %s, followed by the system's reason for `errorNumber` (an errno
// value) as ": No space left on device" (Error::WithReason); the bare
// message for 0.
Error FileError(const char* messageTemplate, const std::string& fileName, int errorNumber);

}  // namespace vestrin
