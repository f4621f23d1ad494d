// The Varnel library: buffer slots, whole files, local time text and the
// conversions between variants and byte buffers or code page 932 text.
//
// A buffer slot is a caller-owned `unsigned char*` that is null (empty) or
// holds one block allocated by this library. Every operation that fills a
// slot anew releases what it held first; the caller releases the last block
// with Sfree and never with its own allocator. A slot does not know its
// block's size: the results give it and the caller passes it back.
//
// Results are the statuses of coding_status.h. Only the four variant
// conversions throw: failures of the variant functions and of the code page
// conversion arrive as com::Error.
//
// The class holds no data; any instance serves. Its destructor is not
// virtual: never delete a derived object through a CVarnel pointer.
#pragma once

#include <cstdint>

#include "coding_status.h"
#include "com_variant.h"

#define VARNEL_API __attribute__((visibility("default")))

class VARNEL_API CVarnel {
 public:
  CVarnel& operator=(const CVarnel& other);  // copies nothing
  CVarnel();

  // The bytes of a byte-array variant (anything else is converted to one)
  // into the slot, exactly: the element count, or -1 for an empty array (the
  // slot is then empty), -2.
  std::int32_t SVariant2Byte(com::Variant v, unsigned char** slot);
  // out becomes a byte-array variant holding a copy of len bytes: len, -10
  // (or -2 when len does not fit the result). What out held is not released.
  std::int32_t SByte2Variant(const unsigned char* src, std::uint32_t len, com::Variant* out);
  // out becomes a wide-string variant holding the code page 932 text str (a
  // null str gives a null string): 0. What out held is not released.
  std::int32_t SChar2Variant(const char* str, com::Variant* out);
  // The variant's value as code page 932 text up to its first zero
  // character, terminated, into the slot: its length in bytes, or -2.
  std::int32_t SVariant2char(com::Variant v, unsigned char** slot);

  // A terminated copy of str: 0 or -2.
  std::int32_t SmemStrCpy(unsigned char** slot, const char* str);
  // len bytes and a terminator: 0 or -2; len 0 gives one zero byte.
  std::int32_t SmemCpyChar(unsigned char** slot, std::uint32_t len, const unsigned char* src);
  // Exactly len bytes: 0 or -2; len 0 empties the slot and gives -1.
  std::int32_t SmemCpy(unsigned char** slot, std::uint32_t len, const unsigned char* src);
  // size + 1 zero bytes: 0 or -2.
  std::int32_t SmallocChar(unsigned char** slot, std::uint32_t size);
  // size zero bytes (size 0 leaves the slot empty): 0 or -2 with the slot empty.
  std::int32_t Smalloc(unsigned char** slot, std::uint32_t size);
  // Grows a block of oldSize bytes by addSize zero bytes: 0; -7 when either
  // is 0 or the slot is empty, -2 when out of memory; the slot is unchanged on
  // failure.
  std::int32_t Srealloc(unsigned char** slot, std::uint32_t oldSize, std::uint32_t addSize);
  // Appends len bytes to a block of pos bytes: the new size, or -7 (also for
  // an empty slot), -2.
  std::int32_t SmemAdd(unsigned char** slot, std::uint32_t pos, const unsigned char* src,
                       std::uint32_t len);
  // Appends a chunk of len bytes to the text in a block of pos bytes so that
  // the block ends with exactly one terminator: the text's new length, or -7
  // (also for an empty slot), -2.
  std::int32_t SmemAddChar(unsigned char** slot, std::uint32_t pos, const char* str,
                           std::uint32_t len);
  // Releases the slot's block; the slot becomes null.
  void Sfree(unsigned char** slot);
  // The whole regular file, in a block of exactly its length: the byte count,
  // or -3 (not a regular file, or it cannot be opened; the slot untouched),
  // -4 (the slot empty), -2 (also for a file too large to count; the slot
  // empty).
  std::int32_t SFileRead(const char* path, unsigned char** slot);
  // Creates path as a new file holding len bytes: 0, -5 (something exists
  // under path, which is left alone), -6 (the new file is removed again).
  std::int32_t SFileWrite(const unsigned char* data, std::uint32_t len, const char* path);
  // The local time (now when time is null) as "%Y/%m/%d %H:%M:%S" (format 0),
  // "%Y/%m/%d" (1) or "%H:%M:%S" (any other), terminated: its length or -2.
  std::int32_t SGetTimeStr(unsigned char** slot, std::uint32_t format, const std::int32_t* time);

  ~CVarnel();
};
