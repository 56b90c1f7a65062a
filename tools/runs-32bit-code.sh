#!/usr/bin/env bash
# Succeeds when this kernel starts 32-bit x86 programs itself. A tiny one
# asks the kernel for the machine's name: natively it hears "x86_64", under
# qemu (which win32-on-qemu's setup.sh registers for 32-bit programs)
# "i686"; where neither runs it, it does not start at all. Needs binutils.
set -uo pipefail
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/probe.s" <<'ASM'
        .globl _start
_start: movl $122, %eax             # uname(&name)
        movl $name, %ebx
        int $0x80
        movl $1, %ebx
        cmpl $0x5f363878, name+260  # the machine field begins "x86_"
        jne 1f
        xorl %ebx, %ebx
1:      movl $1, %eax               # exit(%ebx)
        int $0x80
        .bss
name:   .space 390
ASM
as --32 -o "$dir/probe.o" "$dir/probe.s" && ld -m elf_i386 -o "$dir/probe" "$dir/probe.o" &&
  "$dir/probe" 2>/dev/null
