"""The servers behind tests/support/servers.h:  servers.py KIND FOLDER

A server listens on a free loopback port, prints its number, and ends when its input closes. It
takes its orders from FOLDER and leaves there what it has seen.
"""

import itertools
import logging
import os
import socketserver
import sys
import threading
from pathlib import Path

LOOPBACK = "127.0.0.1"
USER, PASSWORD = "user", "secret"


def start(serve):
    threading.Thread(target=serve, daemon=True).start()


def hang():
    threading.Event().wait()


def log_line(folder, line):
    with open(folder / "log", "ab") as log:
        log.write(line + b"\n")


def ftp(folder):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import DTPHandler, FTPHandler
    from pyftpdlib.servers import ThreadedFTPServer

    class DataHandler(DTPHandler):
        def close(self):
            upload = self.file_obj.name if self.receive and self.file_obj else ""
            if upload.endswith(".full"):
                self._resp = ("552 Disk full.", logging.debug)
            elif upload.endswith(".mute"):
                hang()
            super().close()

    class Handler(FTPHandler):
        authorizer = DummyAuthorizer()
        dtp_handler = DataHandler
        auth_failed_timeout = 0

        def pre_process_command(self, line, command, argument):
            log_line(folder, line.encode())
            super().pre_process_command(line, command, argument)

        def on_login(self, name):
            # The login folder is not the root, so that a relative path goes astray.
            self.fs.cwd = "/home"

        def ftp_SIZE(self, path):
            if path.endswith(".nosize"):
                self.respond("502 Not understood.")
            elif path.endswith(".cut"):
                self.respond(f"213 {os.path.getsize(path) + 1000}")
            else:
                super().ftp_SIZE(path)

    Handler.authorizer.add_user(USER, PASSWORD, str(folder / "files"), perm="elrdw")
    Handler.authorizer.add_user("reader", PASSWORD, str(folder / "files"), perm="elr")
    # With one loop for all clients, an active transfer can deafen the connection of another.
    server = ThreadedFTPServer((LOOPBACK, 0), Handler)
    start(lambda: server.serve_forever(handle_exit=False))
    return server.address[1]


def http(folder, tls=None):
    from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

    numbers = itertools.count()

    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        disable_nagle_algorithm = True

        def do_GET(self):
            number = next(numbers)
            body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
            head = f"{self.command}\n{self.path}\n{self.client_address[1]}\n{self.headers}"
            (folder / f"request-{number}").write_bytes(head.encode("latin-1") + body)

            reply = folder / f"reply-{number}"
            status, location, body = (
                reply.read_bytes() if reply.exists() else b"404\n\n"
            ).split(b"\n", 2)
            # "200 repeats start end": the bytes from start to end are sent that many times.
            status, *repeat = status.split()
            repeats, start, end = map(int, repeat) if repeat else (1, 0, len(body))
            head, filler, tail = body[:start], body[start:end], body[end:]
            self.send_response(int(status))
            if location:
                self.send_header("Location", location.decode())
            self.send_header("Content-Length", str(len(head) + repeats * len(filler) + len(tail)))
            self.end_headers()
            self.wfile.write(head)
            for _ in range(repeats):
                self.wfile.write(filler)
            self.wfile.write(tail)

        do_POST = do_GET

        def log_message(self, *_):
            pass

    server = ThreadingHTTPServer((LOOPBACK, 0), Handler)
    if tls:
        server.socket = tls.wrap_socket(server.socket, server_side=True)
    start(server.serve_forever)
    return server.server_port


def https(folder):
    import ssl
    import subprocess

    pem = folder / "self-signed.pem"
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ed25519", "-nodes", "-subj", f"/CN={LOOPBACK}"]
        + ["-addext", f"subjectAltName=IP:{LOOPBACK}", "-keyout", pem, "-out", pem],
        check=True,
        capture_output=True,
    )
    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(pem)
    return http(folder, tls)


def smtp(folder):
    import asyncio
    import email.policy

    from aiosmtpd.smtp import SMTP, AuthResult

    numbers = itertools.count()

    class Protocol(SMTP):
        AuthLoginUsernameChallenge = "Username:"
        AuthLoginPasswordChallenge = "Password:"

    class Handler:
        async def handle_RCPT(self, _server, _session, envelope, address, _options):
            if address.startswith("nobody@"):
                return "550 No such user"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, _server, _session, envelope):
            place = folder / f"mail-{next(numbers)}"
            (place / "files").mkdir(parents=True)
            (place / "envelope").write_text(" ".join([envelope.mail_from] + envelope.rcpt_tos))
            (place / "raw").write_bytes(envelope.content)
            message = email.message_from_bytes(envelope.content, policy=email.policy.default)
            (place / "text").write_bytes(message.get_body().get_content().encode())
            for part in message.iter_attachments():
                (place / "files" / part.get_filename()).write_bytes(part.get_content())
            return "250 OK"

    def authenticate(_server, _session, _envelope, _mechanism, login):
        return AuthResult(success=login == (USER.encode(), PASSWORD.encode()), handled=False)

    def protocol():
        options = {"auth_require_tls": False, "authenticator": authenticate, "data_size_limit": 0}
        return Protocol(Handler(), hostname="localhost", loop=loop, **options)

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(loop.create_server(protocol, LOOPBACK, 0))
    start(loop.run_forever)
    return server.sockets[0].getsockname()[1]


def pop3(folder):
    class Handler(socketserver.StreamRequestHandler):
        disable_nagle_algorithm = True

        def answer(self, status, lines=None):
            """A bare status goes out byte by byte, one with data in a single piece."""
            if lines is None:
                for byte in status + b"\r\n":
                    self.wfile.write(bytes([byte]))
            else:
                stuffed = [b"." + line if line.startswith(b".") else line for line in lines]
                self.wfile.write(b"\r\n".join([status, *stuffed, b""]))
                if b"<hang>" in lines:
                    hang()
                self.wfile.write(b".\r\n")

        def handle(self):
            messages = sorted(folder.glob("message-*"))
            deleted = []
            self.answer(b"+OK ready")
            for line in self.rfile:
                log_line(folder, line.strip())
                command, *arguments = line.decode("latin-1").split()
                if command in ("TOP", "RETR", "DELE"):
                    message = messages[int(arguments[0]) - 1]
                    lines = message.read_bytes().splitlines()

                if command == "PASS" and arguments != [PASSWORD]:
                    self.answer(b"-ERR wrong password")
                elif command == "STAT":
                    self.answer(b"+OK %d 1000" % len(messages))
                elif command == "TOP":
                    self.answer(b"+OK", lines[: lines.index(b"") + 1])
                elif command == "RETR":
                    self.answer(b"+OK", lines)
                elif command == "DELE" and b"X-Keep: yes" in lines:
                    self.answer(b"-ERR kept")
                else:
                    if command == "DELE":
                        deleted.append(message)
                    while command == "QUIT" and deleted:
                        deleted.pop().unlink()
                    self.answer(b"+OK")

    class Server(socketserver.ThreadingTCPServer):
        def handle_error(self, *arguments):
            if not isinstance(sys.exc_info()[1], ConnectionError):
                super().handle_error(*arguments)

    server = Server((LOOPBACK, 0), Handler)
    start(server.serve_forever)
    return server.server_address[1]


if __name__ == "__main__":
    logging.basicConfig(level=logging.ERROR)
    kinds = {serve.__name__: serve for serve in (ftp, http, https, smtp, pop3)}
    print(kinds[sys.argv[1]](Path(sys.argv[2])), flush=True)
    sys.stdin.read()
    os._exit(0)
