// Status codes of the Varnel and Quorrel libraries. Every operation returns a
// signed 32-bit status: 0 or a byte count on success, or one of these.
#pragma once

#include <cstdint>

namespace coding_status {

inline constexpr std::int32_t kOk = 0;
// SmemCpy asked to copy 0 bytes (the slot has been emptied); Quorrel's Decode
// of an empty text.
inline constexpr std::int32_t kEmptyCopy = -1;
// Out of memory, or a block or result too large for its 32-bit size.
inline constexpr std::int32_t kNoMemory = -2;
// Opening the file for reading failed (it is not a regular file, among other
// reasons), or taking its length failed.
inline constexpr std::int32_t kOpenFailed = -3;
// Reading the file failed, or the file is empty.
inline constexpr std::int32_t kReadFailed = -4;
// Creating the file failed: something exists under that path, the folder is
// missing, or access is denied.
inline constexpr std::int32_t kCreateFailed = -5;
// Writing the file failed.
inline constexpr std::int32_t kWriteFailed = -6;
// A size given to a growing operation (or a line length) is 0, or the slot
// to grow is empty and so holds no block of the size given.
inline constexpr std::int32_t kZeroSize = -7;
// A character after the escape prefix is not a hexadecimal digit.
inline constexpr std::int32_t kNotHexDigit = -8;
// Making the byte array failed.
inline constexpr std::int32_t kArrayFailed = -10;

}  // namespace coding_status
