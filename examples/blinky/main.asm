; Program Hierarchy
;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;
; blinky: flashes an LED on RB0, counts presses of the button on RA4, echoes
; every byte the serial port receives (low-priority interrupt) and reloads
; timer 0 on overflow (high-priority interrupt). PIC18F452 at 4 MHz.
;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;

                list    p=18f452
                errorlevel -302         ; operands use the access bank
                include <p18f452.inc>
                include "macros.inc"

; Variables in the access bank
ms_count        equ     0x00            ; milliseconds left in delay_ms
inner_count     equ     0x01            ; loop counter of delay_1ms
presses         equ     0x02            ; button presses seen
last_rx         equ     0x03            ; last byte received

                org     0x0000
                goto    mainline
                org     0x0008
                goto    hipriisr
                org     0x0018
                goto    lopriisr

; The main loop never returns.
mainline
                rcall   init
main_loop
                rcall   poll_button
                slow_flash LATB, 0
                clrwdt
                bra     main_loop

init
                clrf    LATB, ACCESS
                clrf    TRISB, ACCESS           ; port B drives the LEDs
                clrf    presses, ACCESS
                rcall   init_timer
                rcall   init_uart
                bsf     RCON, IPEN, ACCESS      ; two interrupt priorities
                bsf     INTCON, GIEH, ACCESS
                bsf     INTCON, GIEL, ACCESS
                return

init_timer
                movlw   b'10000111'             ; on, 16 bit, prescaler 1:256
                movwf   T0CON, ACCESS
                bsf     INTCON2, TMR0IP, ACCESS ; high priority
                bsf     INTCON, TMR0IE, ACCESS
                return

init_uart
                movlw   d'25'                   ; 9600 baud at 4 MHz
                movwf   SPBRG, ACCESS
                movlw   b'00100100'
                movwf   TXSTA, ACCESS
                movlw   b'10010000'
                movwf   RCSTA, ACCESS
                bcf     IPR1, RCIP, ACCESS      ; low priority
                bsf     PIE1, RCIE, ACCESS
                return

; Counts one press per call while RA4 is low, after a debounce wait.
poll_button
                btfsc   PORTA, 4, ACCESS
                bra     poll_done
                wait_ms d'20'
                btfss   PORTA, 4, ACCESS
                incf    presses, F, ACCESS
poll_done
                return

; Waits W milliseconds.
delay_ms
                movwf   ms_count, ACCESS
delay_ms_next
                rcall   delay_1ms
                decfsz  ms_count, F, ACCESS
                bra     delay_ms_next
                return

delay_1ms
                movlw   d'249'
                movwf   inner_count, ACCESS
delay_1ms_loop
                nop
                decfsz  inner_count, F, ACCESS
                bra     delay_1ms_loop
                return

delay_long
                movlw   d'250'
                rcall   delay_ms
                return

; Timer 0 overflow: start the next period.
hipriisr
                bcf     INTCON, TMR0IF, ACCESS
                rcall   reload_timer
                retfie  FAST

reload_timer
                movlw   0x0B
                movwf   TMR0H, ACCESS
                movlw   0xDC
                movwf   TMR0L, ACCESS
                return

; Serial receive: send the byte back.
lopriisr
                movff   RCREG, last_rx
                rcall   echo_byte
                retfie

echo_byte
                btfss   PIR1, TXIF, ACCESS
                bra     echo_byte
                movff   last_rx, TXREG
                return

                end
