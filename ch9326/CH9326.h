/* libCH9326: the USB bridge library. The processors' USB socket is a USB-HID to
 * UART bridge (vendor 0x1A86, product 0xE010); this C interface lists HID
 * devices, opens one by path, sets the bridge's serial side, writes bytes to it
 * and receives its answers in the background. Real devices go through hidapi's
 * hidraw backend; simulated bridges (CH9326Sim.h) come after them, then the
 * bridges another process of the user serves (CH9326SimSocket.h).
 *
 * Results: functions returning int give nonzero for success. A failing call
 * sets the calling thread's last error (CH9326GetLastError); success leaves it
 * as it was. Calls on a handle that is not open fail with
 * CH9326_ERROR_INVALID_HANDLE and do nothing else. */
#ifndef CH9326_H
#define CH9326_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CH9326_API __attribute__((visibility("default")))

typedef void* CH9326_HANDLE;
#define CH9326_INVALID_HANDLE ((CH9326_HANDLE)(intptr_t)-1)

/* Last-error values (the numbers the manager compares with). */
#define CH9326_ERROR_SUCCESS 0u
#define CH9326_ERROR_FILE_NOT_FOUND 2u /* no device at that path, or it cannot be opened */
#define CH9326_ERROR_INVALID_HANDLE 6u
#define CH9326_ERROR_NOT_READY 21u   /* background reception is not running */
#define CH9326_ERROR_GEN_FAILURE 31u /* the device refused or failed, or a write outlasted its time-out */
#define CH9326_ERROR_INVALID_PARAMETER 87u
#define CH9326_ERROR_INSUFFICIENT_BUFFER 122u
#define CH9326_ERROR_NO_MORE_ITEMS 259u /* device index past the last device */

CH9326_API void CH9326SetLastError(uint32_t error);
CH9326_API uint32_t CH9326GetLastError(void);

/* A manual-reset event: signalled or not, waited for with a time-out. */
typedef struct CH9326Event* CH9326_EVENT;
CH9326_API CH9326_EVENT CH9326CreateEvent(int initialState); /* NULL when out of memory */
CH9326_API void CH9326SetEvent(CH9326_EVENT event);
CH9326_API void CH9326ResetEvent(CH9326_EVENT event);
/* Nonzero when the event is (or becomes) signalled within timeoutMs. */
CH9326_API int CH9326WaitEvent(CH9326_EVENT event, uint32_t timeoutMs);
CH9326_API void CH9326CloseEvent(CH9326_EVENT event);

typedef struct CH9326_GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} CH9326_GUID;

/* Initialises the HID access; call once before the first device call. */
CH9326_API int CH9326DllInt(void);
/* The HID device interface class. */
CH9326_API void CH9326GetHidGuid(CH9326_GUID* guid);

/* Path of the HID device at index 0, 1, 2 ... as a NUL-terminated text, real
 * devices in path order, then simulated bridges, then served ones. Every HID device is listed;
 * the caller tells the bridges by their attributes. Past the last device it
 * fails with CH9326_ERROR_NO_MORE_ITEMS; a buffer too small for the path fails
 * with CH9326_ERROR_INSUFFICIENT_BUFFER. */
CH9326_API int CH9326GetDevicePath(uint32_t index, char* path, uint32_t size);

/* Opens the device whose listed path equals `path` ignoring letter case (callers
 * keep paths in upper case). `mode` must be CH9326_OPEN_READ_WRITE. */
#define CH9326_OPEN_READ_WRITE 1u
CH9326_API CH9326_HANDLE CH9326OpenDevicePath(const char* path, uint32_t mode);

CH9326_API int CH9326GetAttributes(CH9326_HANDLE handle, uint16_t* vendorId, uint16_t* productId,
                                   uint16_t* version);

/* The bridge's serial side. rate: 1 300, 2 600, 3 1200, 4 2400, 5 4800, 6 9600,
 * 7 14400, 8 19200, 9 28800, 10 38400, 11 57600, 12 76800, 13 115200 baud;
 * parity: 1 odd, 2 even, 3 mark, 4 none; stopBits: 1 or 2; dataBits: 1 five,
 * 2 six, 3 seven, 4 eight; interval: milliseconds of silence on the serial side
 * that end a packet the bridge forwards. Codes out of range fail with
 * CH9326_ERROR_INVALID_PARAMETER. */
CH9326_API int CH9326SetRate(CH9326_HANDLE handle, uint8_t rate, uint8_t parity, uint8_t stopBits,
                             uint8_t dataBits, uint8_t interval);

/* Bytes of one input (read) and one output (write) report of the device. */
CH9326_API int CH9326GetBufferLen(CH9326_HANDLE handle, uint16_t* readLength, uint16_t* writeLength);

/* Time-outs in milliseconds. No call of this library waits for data to arrive
 * (reception runs in the background), so only the write time-out takes effect. */
CH9326_API int CH9326SetTimeOut(CH9326_HANDLE handle, uint32_t readTimeoutMs, uint32_t writeTimeoutMs);

/* Sends `length` bytes to the bridge's serial side. The event, when given, is
 * reset while the write runs and signalled when it has ended, failed or not.
 * A write whose reports take longer than the write time-out stops sending and
 * fails. */
CH9326_API int CH9326WriteData(CH9326_HANDLE handle, const void* data, uint32_t length, CH9326_EVENT event);

/* Starts background reception: from now on every byte the bridge delivers is
 * kept (up to 4096 bytes) for CH9326ReadThreadData. */
CH9326_API int CH9326InitThreadData(CH9326_HANDLE handle);
/* Moves up to *length of the kept bytes, oldest first, into `buffer` and sets
 * *length to their count (0 when nothing has arrived). Fails with
 * CH9326_ERROR_NOT_READY while reception is not running. */
CH9326_API int CH9326ReadThreadData(CH9326_HANDLE handle, void* buffer, uint32_t* length);
/* Ends background reception; the kept bytes are dropped. */
CH9326_API int CH9326StopThread(CH9326_HANDLE handle);

/* Stops reception and closes the handle. Harmless on any other value,
 * CH9326_INVALID_HANDLE included: it then fails with CH9326_ERROR_INVALID_HANDLE. */
CH9326_API int CH9326CloseDevice(CH9326_HANDLE handle);

#ifdef __cplusplus
}
#endif

#endif
