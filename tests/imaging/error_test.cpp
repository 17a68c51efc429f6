// Errors made from a template and its arguments: the text printf would
// write, the template and arguments remembered, and the same arguments
// written into another template only when it has exactly the same
// conversions.

#include "imaging/error.h"
#include "imaging/messages.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace vestrin {
namespace {

TEST(Error, TextIsWhatPrintfWrites) {
  const std::string name = "/tmp/a b.gif";
  EXPECT_STREQ(Error(kCannotOpenFile, name).what(), Format(kCannotOpenFile, name.c_str()).c_str());
  EXPECT_STREQ(Error(kListIndexError, -7).what(), "Индекс списка вне границ (-7)");
  EXPECT_STREQ(Error(kCannotAssign, "TBitmap", "TGIFFrame").what(), "Невозможно присвоить TBitmap объекту TGIFFrame");
  EXPECT_STREQ(Error("%.2X!", 0x2Au).what(), "2A!");
  EXPECT_STREQ(Error("%.2X!", std::uint8_t{7}).what(), "07!");
  // Every integer type, flags, width and precision, %%.
  struct Case {
    Error error;
    std::string printf;
  };
  const Case cases[] = {
      {Error("%lld x %lld (%lld)", 1LL << 40, -3LL, LLONG_MIN),
       Format("%lld x %lld (%lld)", 1LL << 40, -3LL, LLONG_MIN)},
      {Error("%d%% of %u", -5, 4000000000u), Format("%d%% of %u", -5, 4000000000u)},
      {Error("[%-6d|%06d|%+d|% d]", 42, -42, 7, 7), Format("[%-6d|%06d|%+d|% d]", 42, -42, 7, 7)},
      {Error("%08X %x %o %#x", 0xABCDu, 255u, 8u, 16u), Format("%08X %x %o %#x", 0xABCDu, 255u, 8u, 16u)},
      {Error("%X", -1), Format("%X", -1)},
      {Error("%.3s|%5s|%-5s|", "abcdef", "ab", "ab"), Format("%.3s|%5s|%-5s|", "abcdef", "ab", "ab")},
      {Error("%c%c", 'o', 'k'), Format("%c%c", 'o', 'k')},
      {Error("%.2f %g %e", 3.14159, 0.5, 1e10), Format("%.2f %g %e", 3.14159, 0.5, 1e10)},
      {Error("%hhd %hu", 300, 70000), Format("%hhd %hu", 300, 70000)},
      {Error("%ld %zu", 123456789L, std::size_t{99}), Format("%ld %zu", 123456789L, std::size_t{99})},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error.what(), c.printf) << c.error.Template();
}

TEST(Error, ArgumentsThatDoNotFitTheirConversionAreWrittenPlainly) {
  // Nothing is read from where there is no argument of that kind.
  EXPECT_STREQ(Error("%s and %d", 12, "text").what(), "12 and text");
  EXPECT_STREQ(Error("%d %d %d", 1).what(), "1 %d %d");
  EXPECT_STREQ(Error("%d", 1, 2, 3).what(), "1");
  EXPECT_STREQ(Error("%f", 2).what(), "2");
  EXPECT_STREQ(Error("%s", static_cast<const char*>(nullptr)).what(), "(null)");
  // What is not a conversion stays as written.
  EXPECT_STREQ(Error("%n %*d %d", 5).what(), "%n %*d 5");
}

TEST(Error, PlainMessagesKeepTheirText) {
  const Error plain("100% sure: %d");
  EXPECT_STREQ(plain.what(), "100% sure: %d");
  EXPECT_EQ(plain.Template(), "100% sure: %d");
  EXPECT_FALSE(plain.HasArguments());
  EXPECT_STREQ(Error(std::string("Stream read error")).what(), "Stream read error");
}

TEST(Error, CopiesShareTheTemplateAndArguments) {
  const Error original(kCannotWriteFile, std::string("out.ema"));
  const Error copy = original;  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_STREQ(copy.what(), "Невозможно записать файл out.ema");
  EXPECT_EQ(copy.Template(), kCannotWriteFile);
  EXPECT_TRUE(copy.HasArguments());
}

TEST(PrintfConversions, ListsEveryConversionAsWritten) {
  using List = std::vector<std::string>;
  EXPECT_EQ(PrintfConversions("plain"), List{});
  EXPECT_EQ(PrintfConversions("100%% of %d"), List{"%d"});
  EXPECT_EQ(PrintfConversions("%.2X: %s, %lld x %08X"), (List{"%.2X", "%s", "%lld", "%08X"}));
  EXPECT_EQ(PrintfConversions("%-5.3s|%+hhd|%zu|%Lf"), (List{"%-5.3s", "%+hhd", "%zu", "%Lf"}));
  for (const char* broken : {"ends in %", "%*d", "%1$d", "%n", "%p", "%q", "%ll"}) {
    EXPECT_FALSE(PrintfConversions(broken).has_value()) << broken;
  }
}

TEST(Error, ReformatWritesTheArgumentsIntoATemplateWithTheSameConversions) {
  const Error error("Изображение %dx%d слишком велико для формата %s!", 264, 2, "EMA (M)");
  EXPECT_EQ(error.Reformat("Picture %dx%d too large for the %s format!"),
            "Picture 264x2 too large for the EMA (M) format!");
  EXPECT_EQ(error.Reformat("%d%% wide and %d high: %s"), "264% wide and 2 high: EMA (M)");
  EXPECT_STREQ(error.what(), "Изображение 264x2 слишком велико для формата EMA (M)!");
  const Error hex(VESTRIN_MESSAGE("Неопределенное расширение GIF: %.2X"), 0x2Au);
  EXPECT_EQ(hex.Reformat("Undefined GIF extension: %.2X"), "Undefined GIF extension: 2A");
}

TEST(Error, ReformatFallsBackToTheOwnTextWhenTheConversionsDiffer) {
  const Error error("Файл %s не содержит ни одного кадра", std::string("/x/a.gif"));
  const std::string own = error.what();
  for (const char* wrong : {
           "File has no frame",           // a conversion lost
           "File %s %s has no frame",     // one too many
           "File %d has no frame",        // another kind: would read a number from a text
           "File %.3s has no frame",      // another precision
           "File %s has no frame: 100%",  // not a template at all
           "File %n%s",                   // would write through an argument
       }) {
    EXPECT_EQ(error.Reformat(wrong), own) << wrong;
  }
  EXPECT_EQ(error.Reformat("File %s holds no frame"), "File /x/a.gif holds no frame");
  // Conversions in a changed order are not allowed either: arguments go in
  // the original order.
  const Error two("%d x %s", 3, "b");
  EXPECT_EQ(two.Reformat("%s x %d"), "3 x b");
}

TEST(Error, ReformatOfAPlainMessageTakesOnlyAPlainTranslation) {
  const Error plain(kStreamReadError);
  EXPECT_EQ(plain.Reformat("Stream read error"), "Stream read error");
  EXPECT_EQ(plain.Reformat("Error %s"), "Ошибка чтения потока");
  const Error percent("50%d");
  EXPECT_EQ(percent.Reformat("fifty"), "50%d");
}

}  // namespace
}  // namespace vestrin
