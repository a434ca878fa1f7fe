/* Simulated USB bridges for tests and the processor simulator. Each installed
 * bridge is listed by CH9326GetDevicePath after the real devices, with the path
 * "sim:<index>" (index in order of installation), or "sim:<index>/<Name>" when
 * it has a name, and behaves like a bridge:
 * the bytes of each CH9326WriteData reach its serial side as one burst, which
 * the responder answers (or not); the answer comes back as input reports that
 * background reception collects. The reports use the same framing as a real
 * bridge. */
#ifndef CH9326SIM_H
#define CH9326SIM_H

#include "CH9326.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The device on the bridge's serial side: given the burst of bytes it received,
 * writes its answer into `reply` (at most `capacity` bytes, capacity is at least
 * 1024) and returns its length, 0 for no answer. Called on the writing thread. */
typedef size_t (*CH9326SimResponder)(void* context, const uint8_t* received, size_t length, uint8_t* reply,
                                     size_t capacity);

typedef struct CH9326SimBridge {
    uint16_t VendorId;  /* a real bridge: 0x1A86 */
    uint16_t ProductId; /* a real bridge: 0xE010 */
    uint16_t Version;
    int FailOpen;                 /* nonzero: opening fails */
    int FailSetRate;              /* nonzero: the bridge refuses the serial settings */
    int FailWrite;                /* nonzero: every write fails */
    CH9326SimResponder Responder; /* NULL: nothing on the serial side answers */
    void* Context;                /* handed to the responder; must outlive the bridge's handles */
    const char* Name;             /* NULL, or the end of the bridge's path (copied at installation) */
} CH9326SimBridge;

/* Installs a copy of the description; returns the index in its path. */
CH9326_API uint32_t CH9326SimInstall(const CH9326SimBridge* bridge);
/* Removes every simulated bridge from the list; handles already open keep working. */
CH9326_API void CH9326SimRemoveAll(void);

#ifdef __cplusplus
}
#endif

#endif
