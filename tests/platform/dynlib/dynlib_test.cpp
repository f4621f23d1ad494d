/*
 * Checks that libraries are loaded from the program's own folder and that functions in them are
 * looked up by name. Failure shows as a null function and an error text, not as an exception.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "dynlib.h"

namespace {

using Fn = int(int);

TEST(DynlibTest, ProgramFolderIsTheTestsOwnFolder) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  // Looks for the test program itself, so this name has to match that of the built executable.
  EXPECT_EQ(::access((folder + "/test_platform_dynlib").c_str(), X_OK), 0);
}

TEST(DynlibTest, ALibraryBesideTheProgramIsBoundAtFirstCall) {
  DynamicLibrary lib("libdynlib_test_module.so");
  DynamicFunction<Fn> twice(lib, "dynlib_test_twice");
  // Must stop the test here, because the next line calls through the pointer.
  ASSERT_NE(twice.Get(), nullptr) << lib.Error();
  EXPECT_EQ(twice.Get()(21), 42);
  DynamicFunction<Fn> missing(lib, "no_such_function");
  // The library is loaded by now, so only the symbol lookup can fail.
  EXPECT_EQ(missing.Get(), nullptr);
  EXPECT_FALSE(lib.Error().empty());
}

TEST(DynlibTest, AMissingLibraryGivesNoFunctionAndNoCrash) {
  DynamicLibrary lib("libnot_installed_here.so");
  DynamicFunction<Fn> f(lib, "anything");
  EXPECT_EQ(f.Get(), nullptr);
  EXPECT_EQ(f.Get(), nullptr) << "asked again, still nothing";
  EXPECT_NE(lib.Error().find("libnot_installed_here.so"), std::string::npos);
}

TEST(DynlibTest, OnlyTheProgramsFolderIsSearched) {
  // A library the system knows by name is not taken from elsewhere.
  DynamicLibrary lib("libm.so.6");
  EXPECT_EQ(lib.Symbol("cos"), nullptr);
}

}  // namespace
