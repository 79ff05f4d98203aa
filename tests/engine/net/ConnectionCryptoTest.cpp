/*
 * Checks the cipher that seals datagrams between a client and a server sharing one set of
 * connection keys. The tests seal a header and a command at one end, open the result at the other
 * and look at the return code: for Seal, 1 is sealed and 0 is left plain; for Open, 1 is accepted
 * and -1 refused. Each cipher object keeps state, a send counter and a receive window, so the
 * order of Seal and Open calls within a test matters.
 */
#include "engine/net/ConnectionCrypto.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace Vesk {
namespace {

struct Ends {
    ConnectionKeys keys;
    std::unique_ptr<DatagramCipher> client;
    std::unique_ptr<DatagramCipher> server;
    Ends()
    {
        // Initialization has to succeed before the ciphers below are built.
        EXPECT_TRUE(InitializeConnectionCrypto());
        for (int i = 0; i < 32; ++i) {
            // The two formulas differ at each index below 32 and stay under 256, so the directions
            // have unlike keys and an end cannot open what it sealed itself.
            keys.clientToServerKey[i] = uint8_t(3 * i);
            keys.serverToClientKey[i] = uint8_t(5 * i + 1);
        }
        for (int i = 0; i < 256; ++i) keys.connectToken[i] = uint8_t(i);
        client = std::make_unique<DatagramCipher>(keys, false);
        server = std::make_unique<DatagramCipher>(keys, true);
    }
};

std::vector<uint8_t> Seal(DatagramCipher& cipher, const std::vector<uint8_t>& header, const std::vector<uint8_t>& command)
{
    RudpBuffer buffers[2] = {{header.data(), header.size()}, {command.data(), command.size()}};
    std::vector<uint8_t> out(kRudpDatagramBuffer);
    size_t length = 0;
    const int result = cipher.Seal(buffers, 2, out.data(), out.size(), &length);
    // Both a failure and a datagram left plain come back as an empty vector; a test that must tell
    // them apart calls the cipher directly.
    if (result != 1) return {};
    out.resize(length);
    return out;
}

int Open(DatagramCipher& cipher, const std::vector<uint8_t>& in, std::vector<uint8_t>* plain = nullptr)
{
    std::vector<uint8_t> out(kRudpDatagramBuffer);
    size_t length = 0;
    const int result = cipher.Open(in.data(), in.size(), out.data(), out.size(), &length);
    // The output is copied on success alone, so a refused datagram leaves the caller's vector as
    // it was.
    if (plain && result == 1) plain->assign(out.begin(), out.begin() + long(length));
    return result;
}

TEST(ConnectionCryptoTest, SealsEachDatagramUnderItsOwnNonce)
{
    Ends ends;
    const std::vector<uint8_t> header = {0x80, 0x00, 0x12, 0x34};
    const std::vector<uint8_t> ping = {0x85, 0xFF, 0x00, 0x02};
    const std::vector<uint8_t> a = Seal(*ends.client, header, ping);
    const std::vector<uint8_t> b = Seal(*ends.client, header, ping);
    ASSERT_EQ(a.size(), header.size() + ping.size() + DatagramCipher::kOverhead);
    EXPECT_NE(a, b);  // same payload, different counter and ciphertext

    std::vector<uint8_t> plain;
    // The newer datagram is opened first on purpose: that makes the older one arrive late and
    // exercises the window instead of plain ordering.
    ASSERT_EQ(Open(*ends.server, b, &plain), 1);
    EXPECT_EQ(plain, (std::vector<uint8_t>{0x80, 0x00, 0x12, 0x34, 0x85, 0xFF, 0x00, 0x02}));
    EXPECT_EQ(Open(*ends.server, a), 1);   // late but inside the window
    EXPECT_EQ(Open(*ends.server, a), -1);  // replayed
    EXPECT_EQ(Open(*ends.server, b), -1);
    // The client cannot open its own datagrams: the directions differ.
    EXPECT_EQ(Open(*ends.client, Seal(*ends.client, header, ping)), -1);
}

TEST(ConnectionCryptoTest, RefusesWhatDoesNotAuthenticate)
{
    Ends ends;
    const std::vector<uint8_t> header = {0x80, 0x00, 0x00, 0x01};
    const std::vector<uint8_t> ack = {0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01};
    const std::vector<uint8_t> good = Seal(*ends.server, header, ack);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"short", std::vector<uint8_t>(good.begin(), good.begin() + 15)});
    std::vector<uint8_t> flipped = good;
    flipped[10] ^= 1;
    cases.push_back({"flipped body", flipped});
    std::vector<uint8_t> counter = good;
    counter[7] ^= 2;
    cases.push_back({"changed counter", counter});
    std::vector<uint8_t> tag = good;
    tag.back() ^= 0x80;
    cases.push_back({"changed tag", tag});
    // The same header and command layout without sealing: a receiver must not fall back to taking
    // unsealed bytes.
    cases.push_back({"plain datagram", std::vector<uint8_t>{0x80, 0x00, 0x00, 0x01, 0x85, 0xFF, 0, 1}});
    for (const Case& c : cases) EXPECT_EQ(Open(*ends.client, c.bytes), -1) << c.what;
    // None of them moved the window: the good one still opens.
    EXPECT_EQ(Open(*ends.client, good), 1);
}

// The service may hand the same keys out again at a later sign-in, with the
// same token or another: a datagram sealed twice under one key and nonce
// would show as the same ciphertext for the same plain bytes.
TEST(ConnectionCryptoTest, NoNonceRepeatsUnderOneKeyAcrossSignIns)
{
    ASSERT_TRUE(InitializeConnectionCrypto());
    ConnectionKeys first;
    // Both directions get the same key, so nothing but the nonce can keep the client's and the
    // server's ciphertexts apart.
    for (int i = 0; i < 32; ++i) first.clientToServerKey[i] = first.serverToClientKey[i] = uint8_t(101 + i);
    for (int i = 0; i < 256; ++i) first.connectToken[i] = uint8_t(7 * i);
    struct Case {
        const char* what;
        int tokenByte;  // changed in the second sign-in's token, -1 none
        uint8_t flip;
    };
    const std::vector<uint8_t> header = {0x80, 0x00, 0x12, 0x34};
    const std::vector<uint8_t> ping = {0x85, 0xFF, 0x00, 0x02};
    std::set<std::vector<uint8_t>> seen;
    // The changes sit near the end of the 256-byte token, and the last one flips a single bit, so
    // a nonce drawn from just the token's first bytes would repeat.
    for (const Case& c : {Case{"the same token", -1, 0}, Case{"another token", 255, 3}, Case{"a token alike", 250, 1}}) {
        ConnectionKeys again = first;
        if (c.tokenByte >= 0) again.connectToken[c.tokenByte] ^= c.flip;
        // The first keys are used afresh in each pass too, with new cipher objects. Three passes
        // of two key sets, four rounds and two ends give 48 bodies, all of which must differ.
        for (const ConnectionKeys* keys : {&first, &again}) {
            DatagramCipher client(*keys, false);
            DatagramCipher server(*keys, true);  // the same key both ways
            for (int i = 0; i < 4; ++i) {
                for (DatagramCipher* end : {&client, &server}) {
                    const std::vector<uint8_t> sealed = Seal(*end, header, ping);
                    ASSERT_FALSE(sealed.empty());
                    // The counter is cut off before comparing; left in, it would make two
                    // datagrams look different even when their ciphertexts were equal.
                    const std::vector<uint8_t> body(sealed.begin() + DatagramCipher::kCounterBytes, sealed.end());
                    EXPECT_TRUE(seen.insert(body).second) << c.what;
                }
            }
        }
    }
}

TEST(ConnectionCryptoTest, OnlyALoneConnectGoesPlainAndTheWindowSlides)
{
    Ends ends;
    const std::vector<uint8_t> header = {0x8F, 0xFF, 0x00, 0x01};
    std::vector<uint8_t> connect(300, 0);
    connect[0] = 0x82;
    connect[1] = 0xFF;
    RudpBuffer lone[2] = {{header.data(), 4}, {connect.data(), connect.size()}};
    uint8_t out[kRudpDatagramBuffer];
    size_t length = 0;
    // A result of 0 tells the caller to send this datagram unsealed; an ack ahead of the same
    // connect command is enough to have it sealed.
    EXPECT_EQ(ends.client->Seal(lone, 2, out, sizeof(out), &length), 0);
    const std::vector<uint8_t> ack = {0x01, 0xFF, 0, 1, 0, 1, 0, 1};
    RudpBuffer withAck[3] = {{header.data(), 4}, {ack.data(), ack.size()}, {connect.data(), connect.size()}};
    EXPECT_EQ(ends.client->Seal(withAck, 3, out, sizeof(out), &length), 1);

    // A datagram more than the window behind the newest is refused.
    std::vector<std::vector<uint8_t>> sealed;
    // With a window of W, the indexes run from 0 to W + 1. After the newest is opened, index 0
    // lies W + 1 behind and is refused, while index 2 lies W - 1 behind and passes. Index 1,
    // exactly W behind, is left for the check after the reset.
    for (uint32_t i = 0; i < DatagramCipher::kReplayWindow + 2; ++i) sealed.push_back(Seal(*ends.client, header, ack));
    EXPECT_EQ(Open(*ends.server, sealed.back()), 1);
    EXPECT_EQ(Open(*ends.server, sealed[0]), -1);
    EXPECT_EQ(Open(*ends.server, sealed[2]), 1);
    // A new connection starts the peer's window again.
    ends.server->ResetReceiveWindow();
    EXPECT_EQ(Open(*ends.server, sealed[1]), 1);
}

}  // namespace
}  // namespace Vesk
