; Program Hierarchy
;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;
; stackcheck: a command interpreter for a PIC18F452 at 4 MHz, written to show
; what the flow analysis reads: vector stubs before the main label, a jump
; table after a write to PCL, tail jumps that save a stack level, a routine
; that falls through into another, both interrupt priorities and conditional
; assembly. Run "plindo-cli --flow main.asm" for its tree and stack depth.
;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;

                list    p=18f452
                errorlevel -302
                include <p18f452.inc>
                include "config.inc"

command         equ     0x00            ; the command being run
counter         equ     0x01            ; loop counter of the delays
ticks           equ     0x02            ; timer ticks seen

                org     0x0000
                goto    mainline
                org     0x0008
                goto    hipriisr
                org     0x0018
                goto    lopriisr

; The main loop: read a command, run it, again.
mainline
                rcall   init
main_loop
                rcall   read_command
                rcall   dispatch
                bra     main_loop

init
                clrf    ticks, ACCESS
                clrf    TRISB, ACCESS
        if LOG_LEVEL > 0
                rcall   log_start
        endif
                bsf     RCON, IPEN, ACCESS
                bsf     INTCON, GIEH, ACCESS
                bsf     INTCON, GIEL, ACCESS
                return

read_command
                btfss   PIR1, RCIF, ACCESS
                bra     read_command
                movf    RCREG, W, ACCESS
                andlw   0x03
                movwf   command, ACCESS
                return

; Runs the command in W through a jump table; each command ends with the
; return of the routine it jumps to, so the table costs no stack level.
dispatch
                movf    command, W, ACCESS
                rlncf   WREG, W, ACCESS
                addwf   PCL, F, ACCESS
                bra     cmd_led_on
                bra     cmd_led_off
                bra     cmd_blink
                retlw   0

cmd_led_on
                bsf     LATB, 0, ACCESS
                goto    acknowledge     ; tail jump: acknowledge returns for us

cmd_led_off
                bcf     LATB, 0, ACCESS
                goto    acknowledge

cmd_blink
                btg     LATB, 0, ACCESS
                rcall   delay
                btg     LATB, 0, ACCESS
                rcall   delay
                goto    acknowledge

acknowledge
                movlw   'k'
                rcall   send_byte
                return

; long_delay runs on into delay, which is also called on its own.
long_delay
                rcall   delay
delay
                clrf    counter, ACCESS
delay_loop
                decfsz  counter, F, ACCESS
                bra     delay_loop
                return

send_byte
                btfss   PIR1, TXIF, ACCESS
                bra     send_byte
                movwf   TXREG, ACCESS
                return

    ifdef DEBUG_LOG
log_start
                movlw   'S'
                rcall   send_byte
                rcall   long_delay
                return
    endif

; Timer 0: count the tick.
hipriisr
                bcf     INTCON, TMR0IF, ACCESS
                incf    ticks, F, ACCESS
                retfie  FAST

; Serial errors: clear them and tell the host.
lopriisr
                bcf     RCSTA, CREN, ACCESS
                bsf     RCSTA, CREN, ACCESS
                rcall   acknowledge
                retfie

                end
