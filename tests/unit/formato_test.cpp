// La scrittura dei numeri: deve coincidere con printf della libreria C.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "formato.h"

using console::dettaglio::componi;

namespace {

std::string printf_di(const char* formato, double x)
{
    char b[512];
    std::snprintf(b, sizeof b, formato, x);
    return b;
}

TEST(Formato, TestoEConversioni)
{
    EXPECT_EQ(componi("\nCandidato: %s ", {"Anna"}), "\nCandidato: Anna ");
    EXPECT_EQ(componi("\n%i-->%i", {3, -47}), "\n3-->-47");
    EXPECT_EQ(componi("%i\t", {-2147483647 - 1}), "-2147483648\t");
    EXPECT_EQ(componi("\nMedia: %.2f", {5.5f}), "\nMedia: 5.50");
    EXPECT_EQ(componi("%f|%.1f|%.0f", {1414.2136f, 5.95f, 2.5f}), "1414.213623|5.9|2");
    EXPECT_EQ(componi("100%% %s", {std::string("pieno")}), "100% pieno");
    EXPECT_EQ(componi("\nLa somma \xe8 %i", {7}), "\nLa somma \xe8 7");
    EXPECT_EQ(componi("%s", {std::string("a\0b", 3)}), std::string("a\0b", 3));
}

TEST(Formato, DecimaliComePrintf)
{
    // Float qualsiasi, dai piu' piccoli ai piu' grandi, e quelli vicini ai
    // valori a meta' fra due arrotondamenti.
    std::mt19937 g(7);
    for (int k = 0; k < 300000; ++k) {
        float x = std::bit_cast<float>(static_cast<std::uint32_t>(g()));
        if (k % 3 == 0)
            x = static_cast<float>(g() % 200000) / 1000.0f;
        if (x != x || x == x + x * 2)  // niente nan e infiniti: non si stampano mai
            continue;
        ASSERT_EQ(componi("%f", {x}), printf_di("%f", x)) << x;
        ASSERT_EQ(componi("%.2f", {x}), printf_di("%.2f", x)) << x;
        ASSERT_EQ(componi("%.1f", {x}), printf_di("%.1f", x)) << x;
    }
    EXPECT_EQ(componi("%.2f", {-0.0f}), "-0.00");
}

}  // namespace
