/*
 * Backend-independent half of the serial port: open, send and read check that a device is open and
 * then pass through to the virtual device calls, both Input forms add every byte they take to the
 * running count, and notifyArrival turns a backend's arrival into OnComm only when the threshold
 * allows it.
 */
#include "SerialPort.h"

SerialPort::SerialPort(QObject* parent) : QObject(parent) {}

SerialPort::~SerialPort() = default;

QString SerialPort::devicePath(int portNumber)
{
    // For example, a set KORV4_COM3 replaces /dev/ttyS2 as the device for COM3.
    const QByteArray mapped = qgetenv("KORV4_COM" + QByteArray::number(portNumber));
    if (!mapped.isEmpty())
        return QString::fromLocal8Bit(mapped);
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

bool SerialPort::open(int portNumber, OpenError* error)
{
    if (portOpen())
        closeDevice();
    // Recorded before the attempt, so portNumber() names the port even when the open failed.
    m_portNumber = portNumber;
    OpenError local;
    if (openDevice(devicePath(portNumber), &local))
        return true;
    if (error)
        *error = local;
    return false;
}

void SerialPort::close()
{
    if (portOpen())
        closeDevice();
}

bool SerialPort::Output(const QByteArray& bytes)
{
    if (!portOpen())
        return false;
    return writeDevice(bytes);
}

QByteArray SerialPort::Input()
{
    if (!portOpen())
        return {};
    QByteArray bytes = readAllDevice();
    m_taken += static_cast<quint64>(bytes.size());
    return bytes;
}

QByteArray SerialPort::Input(int maxBytes)
{
    if (!portOpen() || maxBytes <= 0)
        return {};
    QByteArray bytes = readDevice(maxBytes);
    m_taken += static_cast<quint64>(bytes.size());
    return bytes;
}

int SerialPort::InBufferCount() const
{
    return portOpen() ? bytesWaiting() : 0;
}

void SerialPort::setRThreshold(int threshold)
{
    // A negative threshold is stored as 0, which turns off notifyArrival's signal entirely.
    m_threshold = threshold < 0 ? 0 : threshold;
}

void SerialPort::notifyArrival()
{
    if (m_threshold > 0 && portOpen() && bytesWaiting() >= m_threshold)
        emit OnComm();
}
