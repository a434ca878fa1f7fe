/* Simulated bridges served by another process of the same user (procsim --usb),
 * so a person can watch a USB processor appear in a running manager. The
 * library lists them after the real devices and the in-process simulated
 * bridges, with the paths "sock:<index>".
 *
 * The server listens on a local sequenced-packet socket, CH9326_SIM_SOCKET_NAME
 * in the user's runtime folder: $XDG_RUNTIME_DIR, or /tmp/vantor-<uid> when
 * that is not set. The folder must be a real folder (no link) owned by the user
 * and closed to everyone else; both sides check that, and each checks that the
 * other end of a connection runs as the same user.
 *
 * Messages, one per packet, a type byte first; both sides drop packets of an
 * unknown type, of a wrong length or longer than CH9326_SIM_MAX_MESSAGE:
 *   client 'L'                      -> server 'l' count        the bridges offered
 *   client 'O' index                -> server 'o' ok vid pid version (16-bit, little-endian)
 *                                      binds the connection to that bridge
 *   client 'R' rate parity stop data interval (no answer)     serial settings
 *   client 'W' data...              -> server 'i' data...      the bytes of one write reach the
 *                                      serial side as one burst; 'i' carries its answer, if any */
#ifndef CH9326SIMSOCKET_H
#define CH9326SIMSOCKET_H

#include "CH9326.h"

#ifdef __cplusplus
extern "C" {
#endif

#define CH9326_SIM_SOCKET_NAME "vantor-usb-sim.sock"
#define CH9326_SIM_MAX_DATA 1024
#define CH9326_SIM_MAX_MESSAGE (1 + CH9326_SIM_MAX_DATA)
#define CH9326_SIM_MAX_BRIDGES 64

#define CH9326_SIM_LIST 'L'
#define CH9326_SIM_LIST_REPLY 'l'
#define CH9326_SIM_OPEN 'O'
#define CH9326_SIM_OPEN_REPLY 'o'
#define CH9326_SIM_RATE 'R'
#define CH9326_SIM_WRITE 'W'
#define CH9326_SIM_INPUT 'i'

/* The socket's path into `path`; nonzero when the runtime folder passes the
 * checks above. With `create` nonzero a missing /tmp/vantor-<uid> is made first. */
CH9326_API int CH9326SimSocketPath(char* path, uint32_t size, int create);

#ifdef __cplusplus
}
#endif

#endif
