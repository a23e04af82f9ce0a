// A test fixture that does what a host does first: it loads the server library by its path,
// takes its class object and makes one object with IVelmora. Header-only; for the tests
// that are given the library's path.
#pragma once

#include <gtest/gtest.h>

#include "lumbrix/velmora.h"
#include "support/server_host.h"

namespace lumbrix::testing {

class VelmoraServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.Loaded());
        ASSERT_EQ(server.GetClassObject(kClsidVelmora, IID_IClassFactory,
                                        reinterpret_cast<void**>(&factory)),
                  S_OK);
        velmora = NewObject();
        ASSERT_NE(velmora, nullptr);
    }
    void TearDown() override {
        if (velmora != nullptr) velmora->Release();
        if (factory != nullptr) factory->Release();
    }

    IVelmora* NewObject() {
        IVelmora* object = nullptr;
        factory->CreateInstance(nullptr, kIidVelmora, reinterpret_cast<void**>(&object));
        return object;
    }

    ServerLibrary server{LUMBRIX_SERVER_LIBRARY};
    IClassFactory* factory = nullptr;
    IVelmora* velmora = nullptr;  // the test may release it and set it to null
};

}  // namespace lumbrix::testing
