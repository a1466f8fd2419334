#pragma once

#include "comm/exchange/channel.h"
#include "platform/stream.h"

namespace ks {

/// A channel over one of the platform's byte streams.
class CStreamChannel : public CChannel {
public:
    using CChannel::CChannel;

    void Close(Radio radio) override;
    bool IsOpen() const override { return m_stream.IsOpen(); }
    Result Read(std::span<char> buffer, size_t& count) override;
    size_t Write(std::string_view bytes) override;
    void WaitForData(platform::CDeadline deadline, Milliseconds pollInterval,
                     const platform::CEvent* wake) override;

protected:
    /// Closed, for Connect to open.
    [[nodiscard]] platform::CByteStream& FreshStream();
    [[nodiscard]] bool HasReadFailed() const { return m_readFailed; }

private:
    platform::CByteStream m_stream;
    bool m_readFailed = false;
    bool m_writeFailed = false;
};

/// A cable, infrared or USB port.
class CSerialChannel : public CStreamChannel {
public:
    using CStreamChannel::CStreamChannel;

    bool AutoReconnect() const override { return false; }
    size_t MinBufferSize() const override { return 512; }
    size_t MaxBufferSize() const override { return 32768; }

private:
    Result Connect() override;
};

/// The terminal is the client.
class CTcpChannel : public CStreamChannel {
public:
    /// An empty host means the setting DefaultPcHost.
    CTcpChannel(QStringView host, int port, const CommunicationSettings& settings);

    Result Read(std::span<char> buffer, size_t& count) override;

private:
    Result Connect() override;

    QString m_host;
    const uint16_t m_port;
};

} // namespace ks
